#include <optional>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/image/BmpHeader.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureFile.h"

// Run-length encoded Windows bitmaps (BI_RLE8 and BI_RLE4), which the general picture decoder
// does not read. Damage in the pixel data is tolerated as the system's reader tolerates it:
// decoding stops at the end of the data, pixels outside the bitmap are dropped, and pixels no
// code reaches keep the colour of palette entry 0.

namespace quillon {

namespace {

class RleDecoder {
public:
    RleDecoder(Bitmap& bitmap, std::vector<std::uint32_t> palette, bool fourBit)
        : bitmap_(bitmap), palette_(std::move(palette)), fourBit_(fourBit) {}

    void Decode(std::string_view data) {
        std::size_t pos = 0;
        const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(data[at]); };
        while (pos + 1 < data.size() && line_ < bitmap_.GetHeight()) {
            const unsigned count = byte(pos);
            const unsigned value = byte(pos + 1);
            pos += 2;
            if (count > 0) {  // a run of one index (RLE4: two alternating indices)
                for (unsigned k = 0; k < count; ++k) Put(fourBit_ ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
            } else if (value == 0) {  // end of line
                x_ = 0;
                ++line_;
            } else if (value == 1) {  // end of bitmap
                return;
            } else if (value == 2) {  // move right and up
                if (pos + 1 >= data.size()) return;
                x_ += byte(pos);
                line_ += byte(pos + 1);
                pos += 2;
            } else {  // value literal indices, padded to a 16-bit boundary
                const std::size_t bytes = fourBit_ ? (value + 1) / 2 : value;
                for (unsigned k = 0; k < value; ++k) {
                    const std::size_t at = pos + (fourBit_ ? k / 2 : k);
                    if (at >= data.size()) return;
                    Put(fourBit_ ? (k % 2 == 0 ? byte(at) >> 4 : byte(at) & 15) : byte(at));
                }
                pos += bytes + (bytes & 1);
            }
        }
    }

private:
    void Put(unsigned index) {
        if (x_ < bitmap_.GetWidth() && line_ < bitmap_.GetHeight()) {
            // The first encoded line is the bottom row.
            bitmap_.ColorRow(bitmap_.GetHeight() - 1 - line_)[x_] = index < palette_.size() ? palette_[index] : 0;
        }
        ++x_;
    }

    Bitmap& bitmap_;
    std::vector<std::uint32_t> palette_;
    bool fourBit_;
    int x_ = 0;
    int line_ = 0;
};

}  // namespace

std::unique_ptr<Bitmap> DecodeRleBitmap(std::string_view bytes, std::uint64_t maxPixels) {
    if (bytes.substr(0, 2) != "BM") return nullptr;
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    // The old core header has no compression field.
    if (!header || header->IsCore()) return nullptr;
    if (header->Compression != bmp::CompressionRle8 && header->Compression != bmp::CompressionRle4) return nullptr;

    const std::int64_t width = header->Width;
    const std::int64_t height = header->Height;
    const bool fourBit = header->Compression == bmp::CompressionRle4;
    // Run-length data is always stored bottom-up, with the bit count its coding implies.
    if (width <= 0 || height <= 0 || header->BitCount != (fourBit ? 4u : 8u)) throw InvalidGraphic(platmsg::InvalidBitmap);
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
        throw InvalidGraphic(platmsg::BitmapTooLarge(width, height));
    }

    const std::uint32_t maxColours = 1u << header->BitCount;
    std::uint32_t colours = header->ColoursUsed;
    if (colours == 0 || colours > maxColours) colours = maxColours;
    const std::size_t paletteAt = header->ColourTableAt;
    const std::uint32_t dataAt = header->PixelOffset;
    if (paletteAt > bytes.size() || dataAt > bytes.size()) throw InvalidGraphic(platmsg::InvalidBitmap);
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < colours && paletteAt + 4 * i + 3 <= bytes.size(); ++i) {
        const std::size_t at = paletteAt + 4 * i;  // blue, green, red, reserved
        palette.push_back(static_cast<std::uint8_t>(bytes[at + 2]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8) |
                          (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 16));
    }

    auto bitmap = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
    bitmap->Fill(palette.empty() ? 0 : palette[0]);
    RleDecoder(*bitmap, std::move(palette), fourBit).Decode(bytes.substr(dataAt));
    return bitmap;
}

}  // namespace quillon
