#pragma once
// Writing a canvas as a PNG file for the command-line tools.

#include <string>

#include "platform/image/Canvas.h"

namespace quillon {

// Writes the canvas as an 8-bit RGB or RGBA PNG (its own layout). Fails with a WriteError naming
// the file when it cannot be written.
void WritePngFile(const std::string& fileName, const Canvas& canvas);

}  // namespace quillon
