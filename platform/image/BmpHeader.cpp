/*
 * Decodes BMP headers from bytes already in memory. Nullopt asks for more bytes, while an
 * exception means that more would not help, so each length test stands before the reads it covers.
 * Fields that a core header lacks keep their defaults.
 */
#include "platform/image/BmpHeader.h"

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"

namespace quillon {

namespace {

// Starts at the highest byte: 36 04 00 00 gives 0x436, or 1078. The caller must have checked the
// length.
std::uint32_t Little(std::string_view bytes, std::size_t at, int n) {
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

std::optional<BmpHeader> ReadBmpHeader(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    if (bytes.substr(0, 2) != "BM") throw InvalidGraphic(platmsg::InvalidBitmap);
    constexpr std::size_t InfoAt = bmp::FileHeaderSize;
    if (bytes.size() < InfoAt + 4) return std::nullopt;
    BmpHeader h;
    h.PixelOffset = Little(bytes, 10, 4);
    h.InfoSize = Little(bytes, InfoAt, 4);
    if (h.IsCore()) {
        if (bytes.size() < InfoAt + bmp::CoreHeaderSize) return std::nullopt;
        h.Width = Little(bytes, InfoAt + 4, 2);
        h.Height = Little(bytes, InfoAt + 6, 2);
        h.BitCount = Little(bytes, InfoAt + 10, 2);
        h.ColourTableAt = InfoAt + bmp::CoreHeaderSize;
        return h;
    }
    if (h.InfoSize < bmp::InfoHeaderSize || h.InfoSize > bmp::MaxInfoHeaderSize) throw InvalidGraphic(platmsg::InvalidBitmap);
    if (bytes.size() < InfoAt + h.InfoSize) return std::nullopt;
    // The cast restores the sign: 0xFFFFFFFE becomes -2, two rows stored top-down.
    h.Width = static_cast<std::int32_t>(Little(bytes, InfoAt + 4, 4));
    h.Height = static_cast<std::int32_t>(Little(bytes, InfoAt + 8, 4));
    h.BitCount = Little(bytes, InfoAt + 14, 2);
    h.Compression = Little(bytes, InfoAt + 16, 4);
    h.ColoursUsed = Little(bytes, InfoAt + 32, 4);
    h.ColourTableAt = InfoAt + h.InfoSize;
    if (h.Compression == bmp::CompressionBitFields) {
        // The masks follow a plain info header, and are part of the longer ones.
        const std::size_t masksAt = InfoAt + bmp::InfoHeaderSize;
        // After a plain header the masks push the colour table from 54 to 66. Longer headers need
        // 40 + 12 = 52 bytes to contain them.
        if (h.InfoSize == bmp::InfoHeaderSize) h.ColourTableAt += 12;
        else if (h.InfoSize < 52) throw InvalidGraphic(platmsg::InvalidBitmap);
        if (bytes.size() < masksAt + 12) return std::nullopt;
        h.Masks = {Little(bytes, masksAt, 4), Little(bytes, masksAt + 4, 4), Little(bytes, masksAt + 8, 4)};
    }
    return h;
}

}  // namespace quillon
