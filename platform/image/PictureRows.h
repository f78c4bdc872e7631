#pragma once
// A picture's pixels as its decoder gives them: one stored row at a time, top to bottom, so that
// a caller that needs only some rows, or fewer pixels, never holds the whole picture.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/image/Bitmap.h"

namespace quillon {

class PictureRows {
public:
    virtual ~PictureRows() = default;
    // The size of the rows given, as stored (before any orientation); a JPEG's may be a
    // reduced size (see OpenJpegRows).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The next row as colour values 0x00BBGGRR, laid over the matte where the picture has an
    // alpha channel. Damaged data fails with InvalidGraphic ("Bitmap image is not valid").
    virtual void ReadRow(std::uint32_t* out) = 0;

protected:
    int width_ = 0;
    int height_ = 0;
};

// A PNG of any colour type and depth. The bytes must outlive the result. An interlaced PNG has
// its rows only once all passes are read, so it is decoded whole first.
std::unique_ptr<PictureRows> OpenPngRows(std::string_view bytes, std::uint32_t matte);

// A JPEG, reduced in the decoder (its DCT scaling by 1/2, 1/4 or 1/8) as far as it can be while
// it keeps at least minWidth x minHeight pixels; (0, 0) keeps its full size. The bytes must
// outlive the result.
std::unique_ptr<PictureRows> OpenJpegRows(std::string_view bytes, int minWidth, int minHeight);

// The rows of a bitmap already decoded (a BMP's).
std::unique_ptr<PictureRows> BitmapRows(std::unique_ptr<Bitmap> bitmap);

}  // namespace quillon
