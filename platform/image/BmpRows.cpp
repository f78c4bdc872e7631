// BMP rows for background pictures: each row read from the file as it is wanted, so that a large
// picture stretched small costs a row's memory, not the picture's.

#include <cstring>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/image/Bitmap.h"
#include "platform/image/BmpRowFormat.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureRows.h"

namespace quillon {

namespace {

// The last row may lack up to this many bytes, its padding at most; they read as zero.
constexpr std::size_t MissingPadding = 3;

// A colour table cut off by the end of the file is damage, as rows cut off are: the picture is
// not valid, whatever the stream's own word for a short read.
PaletteHandle ReadColourTable(Stream& stream, const BmpHeader& header) {
    try {
        return ReadBmpColourTable(stream, header);
    } catch (const ReadError&) {
        throw InvalidGraphic(platmsg::InvalidBitmap);
    }
}

class PlainBmpRows final : public PictureRows {
public:
    PlainBmpRows(Stream& stream, const BmpHeader& header)
        : stream_(stream), format_(PlainBmpRowFormat(header)), row_(format_.width, 1, format_.target) {
        if (IsIndexedFormat(format_.target)) row_.SetPalette(ReadColourTable(stream, header));
        if (header.PixelOffset != 0) stream.SetPosition(header.PixelOffset);
        rowsAt_ = stream.Position();
        const std::int64_t available = stream.Size() - rowsAt_;
        if (available < 0 || static_cast<std::uint64_t>(available) + MissingPadding <
                                 format_.storedRow * static_cast<std::uint64_t>(format_.height))
            throw InvalidGraphic(platmsg::InvalidBitmap);
        width_ = format_.width;
        height_ = format_.height;
        stored_.resize(format_.unpacks ? format_.storedRow : 0);
    }

    void ReadRow(std::uint32_t* out) override {
        stream_.SetPosition(rowsAt_ + static_cast<std::int64_t>(format_.storedRow) * next_++);
        // The bitmap row takes the stored bytes as they are, but for bit fields of no format of ours.
        std::uint8_t* to = row_.ScanLine(0);
        if (!format_.unpacks) {
            ReadStored(to);
        } else {
            ReadStored(stored_.data());
            UnpackBmpRow(format_, stored_.data(), to);
        }
        for (int x = 0; x < width_; ++x) out[x] = row_.GetPixel(x, 0);
    }

    void SkipRow(std::uint32_t*) override { ++next_; }

private:
    void ReadStored(std::uint8_t* to) {
        const std::size_t n = stream_.Read(to, format_.storedRow);
        std::memset(to + n, 0, format_.storedRow - n);
    }

    Stream& stream_;
    BmpRowFormat format_;
    Bitmap row_;                        // one row in the bitmap format, with the colour table
    std::vector<std::uint8_t> stored_;  // a stored row, where it unpacks
    std::int64_t rowsAt_ = 0;
    std::int64_t next_ = 0;
};

}  // namespace

std::unique_ptr<PictureRows> OpenBmpRows(Stream& stream) {
    stream.SetPosition(0);
    const BmpHeader header = ReadBmpHeaders(stream, 0);
    // The old core header has no compression field.
    if (!header.IsCore() && (header.Compression == bmp::CompressionRle8 || header.Compression == bmp::CompressionRle4))
        return OpenRleRows(stream, header);
    return std::make_unique<PlainBmpRows>(stream, header);
}

}  // namespace quillon
