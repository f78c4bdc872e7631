#pragma once
// Loading a picture file into a bitmap: Windows BMP in all its common forms (1, 4, 8, 16, 24 and
// 32 bits, bit fields, RLE4 and RLE8, bottom-up and top-down), PNG and JPEG (also the CMYK and
// YCCK JPEG files of print work, shown as their ink prints on white).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Bitmap.h"

namespace quillon {

// False only when nothing exists under the name (it, or a folder on its way, is missing). A name
// the system cannot look up for another reason (a folder on the way that may not be searched)
// counts as existing, so that loading it says why it cannot be read.
bool PictureFileExists(const std::string& fileName);

// The picture as a device-dependent bitmap; where it has an alpha channel (a PNG's, say), laid
// over matte, the colour it is shown on. A file that cannot be opened fails with
// FileOpenError; one that is no picture of these kinds, or is damaged, with InvalidGraphic
// ("Bitmap image is not valid"); one of more than maxPixels pixels with InvalidGraphic as well,
// before its pixels are decoded.
std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte = 0);
// The same for a picture already in memory.
std::unique_ptr<Bitmap> DecodePicture(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte = 0);

// Which pixel of the picture, as shown (after its orientation), each column and each row of a
// result takes; every entry lies inside the shown picture.
struct PictureSamples {
    std::vector<int> columns;
    std::vector<int> rows;
};
// Chooses the samples once the picture's shown size is known from its header.
using SampleChooser = std::function<PictureSamples(int shownWidth, int shownHeight)>;

// The picture decoded straight to the pixels the caller samples: a columns.size() x
// rows.size() bitmap whose pixel (x, y) is the picture's (columns[x], rows[y]). Rows are decoded
// one at a time and only the sampled pixels are kept, so the whole picture never exists in memory
// (an interlaced PNG holds its sampled rows whole while its passes run); a JPEG is reduced in its decoder as far as the samples allow, and a
// BMP file is read only where its rows are needed (all of it when run-length encoded), never held
// whole. Fails as LoadPicture does.
std::unique_ptr<Bitmap> LoadPictureSampled(const std::string& fileName, std::uint64_t maxPixels, std::uint32_t matte,
                                           const SampleChooser& choose);
std::unique_ptr<Bitmap> DecodePictureSampled(std::string_view bytes, std::uint64_t maxPixels, std::uint32_t matte,
                                             const SampleChooser& choose);

}  // namespace quillon
