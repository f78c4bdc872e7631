#pragma once
// What a picture file's header says, read before any pixel is decoded: its kind, its size and
// how its stored rows are shown.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

struct PictureHeader {
    enum class Kind { Bmp, Png, Jpeg };
    Kind kind = Kind::Bmp;
    std::int64_t width = 0;   // as stored, before any orientation is applied
    std::int64_t height = 0;  // positive also for a top-down BMP
    // How the stored rows are shown, as EXIF orientations 1 to 8 number it: a JPEG's tag, 4
    // (upside down) for a BMP stored bottom-up, else 1.
    int orientation = 1;
    std::uint64_t minimumBytes = 0;  // the file length an uncompressed BMP needs for all its rows
};

// Reads the header from the first bytes of a file. Nullopt when the bytes end inside a BMP's
// headers or before a JPEG's frame header: the caller may try again with more. A file that is
// none of the three kinds, or states a size of 0, fails with InvalidGraphic ("Bitmap image is not
// valid").
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

// The longest side a picture may have: the most a GIF can show. A row of a picture is decoded
// whole, so this bounds a row's memory whatever the header claims.
inline constexpr std::int64_t MaxPictureSide = 65535;

// Fails with InvalidGraphic ("Bitmap image is too large (W x H pixels)") above maxPixels, and
// (PictureSideTooLong) when a side is longer than MaxPictureSide.
void CheckPictureSize(const PictureHeader& header, std::uint64_t maxPixels);

}  // namespace quillon
