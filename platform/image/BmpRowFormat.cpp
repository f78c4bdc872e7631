/*
 * Turns BMP headers into a plan for reading the rows, and supplies the steps that need it.
 * ReadBmpHeaders runs first and leaves the stream at the colour table. PlainBmpRowFormat then
 * checks the header and picks the target format, and for indexed targets ReadBmpColourTable
 * follows before the stream moves. UnpackBmpRow is for rows whose format has unpacks set.
 */
#include "platform/image/BmpRowFormat.h"

#include <bit>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"

namespace quillon {

using namespace pixelcodec;
using namespace bmp;

namespace {

// Value of the channel selected by mask, scaled to 0..255.
std::uint32_t Channel(std::uint32_t raw, std::uint32_t mask) {
    // An empty mask has no lowest bit to shift to and would make top zero, the divisor below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const std::uint32_t value = (raw & mask) >> shift;
    // Shifting a 32-bit one by 32 is undefined, so a full mask is handled apart.
    const std::uint32_t top = (width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1);
    // Adding top / 2 rounds to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132. The
    // product needs 64 bits for wide masks.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 255 + top / 2) / top);
}

// Where the rows of a 16- or 32-bit bitmap go: a format of our own, or 24 bits for other masks.
PixelFormat TargetFormat(const BmpHeader& h) {
    switch (h.BitCount) {
        case 1: return PixelFormat::Bits1;
        case 4: return PixelFormat::Bits4;
        case 8: return PixelFormat::Bits8;
        case 24: return PixelFormat::Bits24;
        case 16:
            if (h.Compression == CompressionNone || h.Masks == BmpMasks{0x7C00, 0x03E0, 0x001F}) return PixelFormat::Bits15;
            if (h.Masks == BmpMasks{0xF800, 0x07E0, 0x001F}) return PixelFormat::Bits16;
            return PixelFormat::Bits24;
        case 32:
            if (h.Compression == CompressionNone || h.Masks == BmpMasks{0xFF0000, 0x00FF00, 0x0000FF}) return PixelFormat::Bits32;
            return PixelFormat::Bits24;
        default: throw InvalidGraphic(platmsg::InvalidBitmap);
    }
}

}  // namespace

BmpHeader ReadBmpHeaders(Stream& stream, std::int64_t start) {
    std::string bytes(MaxHeaderBytes, '\0');
    std::size_t got = 0;
    // A read may return less than asked, so only zero ends the loop. Small files end before the
    // buffer is full, which is fine if their headers are complete.
    while (got < bytes.size()) {
        const std::size_t n = stream.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    if (!header) throw ReadError(platmsg::StreamReadError);
    // The loop usually reads past the headers, so the stream is set back.
    stream.SetPosition(start + static_cast<std::int64_t>(header->ColourTableAt));
    return *header;
}

BmpRowFormat PlainBmpRowFormat(const BmpHeader& h) {
    const bool indexed = h.BitCount <= 8;
    // The smallest 32-bit height has no positive counterpart in an int, so it is refused before
    // the negation below.
    if (h.Width < 0 || h.Height == std::numeric_limits<std::int32_t>::min()) throw InvalidGraphic(platmsg::InvalidBitmap);
    if (h.Compression != CompressionNone && !(h.Compression == CompressionBitFields && !indexed && h.BitCount != 24))
        throw InvalidGraphic(platmsg::InvalidBitmap);
    BmpRowFormat format;
    format.width = static_cast<int>(h.Width);
    format.height = static_cast<int>(h.Height < 0 ? -h.Height : h.Height);
    format.bottomUp = h.Height > 0;
    format.bitCount = h.BitCount;
    format.target = TargetFormat(h);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, giving 151 / 32 = 4
    // words, or 16 bytes.
    format.storedRow = (static_cast<std::size_t>(format.width) * h.BitCount + 31) / 32 * 4;
    format.masks = h.Masks;
    format.unpacks = format.target == PixelFormat::Bits24 && h.BitCount != 24;
    return format;
}

PaletteHandle ReadBmpColourTable(Stream& stream, const BmpHeader& h) {
    // Call this for indexed bitmaps only: their bit count of at most 8 keeps the shift in range.
    const std::uint32_t count = h.ColoursUsed == 0 ? 1u << h.BitCount : h.ColoursUsed;
    if (count > 256) throw InvalidGraphic(platmsg::InvalidBitmap);
    const std::size_t entrySize = h.ColourEntrySize();
    std::vector<std::uint8_t> table(count * entrySize);
    stream.ReadBuffer(table.data(), table.size());
    std::vector<PaletteEntry> colours;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table.data() + i * entrySize;
        colours.push_back(PaletteEntry{e[2], e[1], e[0], 0});
    }
    return std::make_unique<Palette>(std::move(colours));
}

void UnpackBmpRow(const BmpRowFormat& format, const std::uint8_t* stored, std::uint8_t* to) {
    // Selects only how many bytes a raw pixel takes; the masks decide what its bits mean.
    const PixelFormat storedFormat = format.bitCount == 16 ? PixelFormat::Bits16 : PixelFormat::Bits32;
    const BmpMasks& m = format.masks;
    for (int x = 0; x < format.width; ++x) {
        const std::uint32_t raw = ReadRaw(stored, x, storedFormat);
        WriteRaw(to, x, format.target,
                 RawOfColour(Rgb(Channel(raw, m.Red), Channel(raw, m.Green), Channel(raw, m.Blue)), format.target));
    }
}

}  // namespace quillon
