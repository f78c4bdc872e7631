#pragma once
// The headers at the start of a Windows bitmap file: the file header, then the old core header or
// an info header, and the bit-field masks where they follow a plain info header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

namespace bmp {
// The values of the compression field that our readers know.
enum Compression : std::uint32_t {
    CompressionNone = 0,
    CompressionRle8 = 1,
    CompressionRle4 = 2,
    CompressionBitFields = 3,
    CompressionAlphaBitFields = 6,
};
// The header sizes: the file header, the old core header, the plain info header and the longest
// we take; MaxHeaderBytes is enough for every header ReadBmpHeader accepts, masks included.
inline constexpr std::size_t FileHeaderSize = 14, MaxHeaderBytes = 14 + 1024 + 12;
inline constexpr std::uint32_t CoreHeaderSize = 12, InfoHeaderSize = 40, MaxInfoHeaderSize = 1024;
}  // namespace bmp

struct BmpMasks {
    std::uint32_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const BmpMasks&) const = default;
};

struct BmpHeader {
    std::uint32_t PixelOffset = 0;  // where the rows start, from the file's start; 0 when not stated
    std::uint32_t InfoSize = 0;     // bmp::CoreHeaderSize, or 40 to 1024
    std::int64_t Width = 0;
    std::int64_t Height = 0;        // negative when the rows are stored top-down
    std::uint32_t BitCount = 0;
    std::uint32_t Compression = bmp::CompressionNone;
    std::uint32_t ColoursUsed = 0;  // 0: as many as the bit count allows
    BmpMasks Masks;                 // bit fields only
    std::size_t ColourTableAt = 0;  // the first byte after the headers and masks

    bool IsCore() const { return InfoSize == bmp::CoreHeaderSize; }
    // Core headers store colours as blue, green, red; the others add a reserved byte.
    std::size_t ColourEntrySize() const { return IsCore() ? 3 : 4; }
};

// Reads the headers from the first bytes of a file. Nullopt when the bytes end inside them. Bytes
// without the "BM" signature, a header size no bitmap has, or bit fields whose masks have no place
// fail with InvalidGraphic ("Bitmap image is not valid"). The values are not checked further: each
// reader decides which sizes and kinds it takes.
std::optional<BmpHeader> ReadBmpHeader(std::string_view bytes);

}  // namespace quillon
