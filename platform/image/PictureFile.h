#pragma once
// Loading a picture file into a bitmap: Windows BMP in all its common forms (1, 4, 8, 16, 24 and
// 32 bits, bit fields, RLE4 and RLE8, bottom-up and top-down), PNG and JPEG.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Bitmap.h"

namespace quillon {

// True when the name names an existing file (a folder is no file).
bool PictureFileExists(const std::string& fileName);

// The picture as a device-dependent bitmap. A file that cannot be opened fails with
// FileOpenError; one that is no picture of these kinds, or is damaged, with InvalidGraphic
// ("Bitmap image is not valid"); one of more than maxPixels pixels with InvalidGraphic as well,
// before its pixels are decoded.
std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName, std::uint64_t maxPixels);
// The same for a picture already in memory.
std::unique_ptr<Bitmap> DecodePicture(std::string_view bytes, std::uint64_t maxPixels);

// Decodes a BMP file whose pixels are run-length encoded (RLE8 or RLE4); null when the bytes
// are no such file. Damaged data fails with InvalidGraphic.
std::unique_ptr<Bitmap> DecodeRleBitmap(std::string_view bytes, std::uint64_t maxPixels);

}  // namespace quillon
