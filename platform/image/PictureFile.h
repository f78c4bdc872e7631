#pragma once
// Loading a picture file into a bitmap: Windows BMP in all its common forms (1, 4, 8, 16, 24 and
// 32 bits, bit fields, RLE4 and RLE8, bottom-up and top-down), PNG and JPEG.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// Decodes a BMP file whose pixels are run-length encoded (RLE8 or RLE4); null when the bytes
// are no such file. Damaged data fails with InvalidGraphic.
std::unique_ptr<Bitmap> DecodeRleBitmap(std::string_view bytes, std::uint64_t maxPixels);

}  // namespace quillon
