/*
 * Hands the canvas's pixel memory straight to stb_image_write, starting at row 0 with the canvas's
 * own stride, and turns a zero result into an exception.
 */
#include "tools/support/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/core/Errors.h"

namespace quillon {

void WritePngFile(const std::string& fileName, const Canvas& canvas) {
    if (!stbi_write_png(fileName.c_str(), canvas.Width(), canvas.Height(), canvas.BytesPerPixel(), canvas.Row(0),
                        static_cast<int>(canvas.Stride())))
        throw WriteError("Cannot write " + fileName);
}

}  // namespace quillon
