#include <algorithm>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureRows.h"

// Run-length encoded Windows bitmaps (BI_RLE8 and BI_RLE4), which the bitmap reader does not
// read. Their codes run forward from the bottom row, and no code reaches back to an earlier line,
// so rows come out one at a time as the codes are read. Damage in the pixel data is tolerated as
// the system's reader tolerates it: decoding stops at the end of the data, pixels outside the
// bitmap are dropped, and pixels no code reaches keep the colour of palette entry 0.

namespace quillon {

namespace {

// The pixel data, read through a buffer of its own.
class ByteReader {
public:
    explicit ByteReader(Stream& stream) : stream_(stream), buffer_(1 << 16) {}

    // False at the end of the data.
    bool Next(unsigned& byte) {
        if (at_ == filled_) {
            filled_ = stream_.Read(buffer_.data(), buffer_.size());
            at_ = 0;
            if (filled_ == 0) return false;
        }
        byte = buffer_[at_++];
        return true;
    }

private:
    Stream& stream_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

class RleRows final : public PictureRows {
public:
    RleRows(Stream& stream, const BmpHeader& header) : data_(stream) {
        const bool fourBit = header.Compression == bmp::CompressionRle4;
        // Run-length data is always stored bottom-up, with the bit count its coding implies.
        if (header.Width <= 0 || header.Height <= 0 || header.BitCount != (fourBit ? 4u : 8u))
            throw InvalidGraphic(platmsg::InvalidBitmap);
        width_ = static_cast<int>(header.Width);
        height_ = static_cast<int>(header.Height);
        fourBit_ = fourBit;

        const std::uint32_t maxColours = 1u << header.BitCount;
        std::uint32_t colours = header.ColoursUsed;
        if (colours == 0 || colours > maxColours) colours = maxColours;
        const std::int64_t size = stream.Size();
        const auto paletteAt = static_cast<std::int64_t>(header.ColourTableAt);
        const std::int64_t dataAt = header.PixelOffset;
        if (paletteAt > size || dataAt > size) throw InvalidGraphic(platmsg::InvalidBitmap);
        // The entries that the file holds: blue, green, red and a reserved byte that the last may lack.
        const auto held = static_cast<std::uint32_t>(std::min<std::int64_t>(colours, (size - paletteAt + 1) / 4));
        std::vector<std::uint8_t> table(std::size_t{4} * held);
        // An empty vector may have no buffer at all, and a read is never handed a null one, even for no bytes.
        if (held > 0) {
            stream.SetPosition(paletteAt);
            stream.Read(table.data(), table.size());
        }
        for (std::uint32_t i = 0; i < held; ++i) {
            const std::uint8_t* e = table.data() + std::size_t{4} * i;
            palette_.push_back(e[2] | (e[1] << 8) | (static_cast<std::uint32_t>(e[0]) << 16));
        }
        stream.SetPosition(dataAt);
    }

    void ReadRow(std::uint32_t* out) override {
        std::fill(out, out + width_, palette_.empty() ? 0 : palette_[0]);
        while (!ended_ && line_ == row_) Step(out);
        ++row_;
    }

private:
    // Decodes one code, whose pixels all lie on the line being read.
    void Step(std::uint32_t* out) {
        unsigned count = 0, value = 0;
        if (!data_.Next(count) || !data_.Next(value)) return End();
        if (count > 0) {  // a run of one index (RLE4: two alternating indices)
            for (unsigned k = 0; k < count; ++k) Put(out, fourBit_ ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {  // end of line
            x_ = 0;
            ++line_;
        } else if (value == 1) {  // end of bitmap
            End();
        } else if (value == 2) {  // move right and up
            unsigned dx = 0, dy = 0;
            if (!data_.Next(dx) || !data_.Next(dy)) return End();
            x_ += dx;
            line_ += dy;
        } else {  // value literal indices, padded to a 16-bit boundary
            unsigned byte = 0;
            for (unsigned k = 0; k < value; ++k) {
                if ((!fourBit_ || k % 2 == 0) && !data_.Next(byte)) return End();
                Put(out, fourBit_ ? (k % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            const unsigned bytes = fourBit_ ? (value + 1) / 2 : value;
            // A missing padding byte ends the data at the next code anyway.
            if (bytes % 2 == 1) data_.Next(byte);
        }
    }

    void Put(std::uint32_t* out, unsigned index) {
        if (x_ < width_) out[x_] = index < palette_.size() ? palette_[index] : 0;
        ++x_;
    }

    void End() { ended_ = true; }

    ByteReader data_;
    std::vector<std::uint32_t> palette_;
    bool fourBit_ = false;
    bool ended_ = false;
    // Where the next code puts its pixels; far past the picture in data that moves away a lot.
    std::int64_t x_ = 0;
    std::int64_t line_ = 0;
    std::int64_t row_ = 0;  // the row being read
};

}  // namespace

std::unique_ptr<PictureRows> OpenRleRows(Stream& stream, const BmpHeader& header) {
    return std::make_unique<RleRows>(stream, header);
}

}  // namespace quillon
