#pragma once
// A picture's pixels as its decoder gives them: one row at a time in the order the file stores
// them, so that a caller that needs only some rows, or fewer pixels, never holds the whole
// picture. The picture's header says how the stored rows are shown (a BMP's bottom row first).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/image/BmpHeader.h"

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
    // Passes the next row by. A reader that can find a later row without decoding this one does
    // so and leaves scratch alone; the others decode it into scratch (Width() values).
    virtual void SkipRow(std::uint32_t* scratch) { ReadRow(scratch); }
    // Called before the first row: the rows (ascending) the caller will read rather than skip. A
    // reader that must decode the whole picture before it has a row (an interlaced PNG) keeps
    // only these; reading another fails with InvalidGraphicOperation.
    virtual void WillRead(const std::vector<long long>& /*rows*/) {}

protected:
    int width_ = 0;
    int height_ = 0;
};

// A PNG of any colour type and depth. The bytes must outlive the result. An interlaced PNG has
// its rows only once all passes are read: it is decoded whole before its first row, keeping only
// the rows the caller will read (see WillRead).
std::unique_ptr<PictureRows> OpenPngRows(std::string_view bytes, std::uint32_t matte);

// The most memory libjpeg may take for one picture. A progressive JPEG keeps every coefficient of
// the picture until its last scan: this is enough for 64 megapixels of full colour resolution,
// and a picture that needs more is refused instead of spending it.
inline constexpr long JpegMemoryLimit = 384L << 20;
// A progressive JPEG is decoded over the whole picture once for each of its scans, and nothing
// stops a file from repeating one: a few hundred kilobytes of them would take minutes. A real
// picture has a dozen or so.
inline constexpr int MaxJpegScans = 256;

// A JPEG of grey, colour or ink (CMYK or YCCK, stored inverted where it has Adobe's marker),
// reduced in the decoder (its DCT scaling by 1/2, 1/4 or 1/8) as far as it can be while it keeps
// at least minWidth x minHeight pixels; (0, 0) keeps its full size. The bytes must outlive the
// result.
std::unique_ptr<PictureRows> OpenJpegRows(std::string_view bytes, int minWidth, int minHeight);

// A BMP of any kind the bitmap reader takes, or run-length encoded (RLE8, RLE4), read from the
// stream only as its rows are wanted; the stream holds the file from position 0 and must outlive
// the result. The headers are read first: what no reader takes fails with InvalidGraphic, and so
// do uncompressed rows the stream does not hold (only the last row's padding may be missing).
std::unique_ptr<PictureRows> OpenBmpRows(Stream& stream);

// The rows of a run-length encoded BMP whose headers are already read, bottom row first.
std::unique_ptr<PictureRows> OpenRleRows(Stream& stream, const BmpHeader& header);

}  // namespace quillon
