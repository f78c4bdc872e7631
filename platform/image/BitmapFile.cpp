// Windows bitmap files (BMP): loading any uncompressed or bit-field bitmap, saving in the
// bitmap's own format.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/image/Bitmap.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"

namespace quillon {

using namespace pixelcodec;

namespace {

constexpr std::uint16_t BitmapFileType = 0x4D42;  // "BM"
constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionBitFields = 3;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

struct BitMasks {
    std::uint32_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const BitMasks&) const = default;
};

// Value of the channel selected by mask, scaled to 0..255.
std::uint32_t Channel(std::uint32_t raw, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const std::uint32_t value = (raw & mask) >> shift;
    const std::uint32_t top = (width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1);
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 255 + top / 2) / top);
}

struct Header {
    std::uint32_t Size = 0;
    std::int64_t Width = 0, Height = 0;
    std::uint32_t BitCount = 0, Compression = CompressionNone, ColorsUsed = 0;
    BitMasks Masks;
};

Header ReadHeader(Stream& stream) {
    std::array<std::uint8_t, 4> sizeBytes{};
    stream.ReadBuffer(sizeBytes.data(), 4);
    Header h;
    h.Size = Le32(sizeBytes.data());
    if (h.Size == CoreHeaderSize) {
        std::array<std::uint8_t, 8> core{};
        stream.ReadBuffer(core.data(), core.size());
        h.Width = Le16(core.data());
        h.Height = Le16(core.data() + 2);
        h.BitCount = Le16(core.data() + 6);
        return h;
    }
    if (h.Size < InfoHeaderSize || h.Size > 1024) throw InvalidGraphic(platmsg::InvalidBitmap);
    std::vector<std::uint8_t> info(h.Size - 4);
    stream.ReadBuffer(info.data(), info.size());
    h.Width = static_cast<std::int32_t>(Le32(info.data()));
    h.Height = static_cast<std::int32_t>(Le32(info.data() + 4));
    h.BitCount = Le16(info.data() + 10);
    h.Compression = Le32(info.data() + 12);
    h.ColorsUsed = Le32(info.data() + 28);
    if (h.Compression == CompressionBitFields) {
        // The masks follow a plain info header, and are part of the longer ones.
        std::array<std::uint8_t, 12> masks{};
        if (h.Size == InfoHeaderSize) stream.ReadBuffer(masks.data(), masks.size());
        else if (h.Size >= 52) std::copy_n(info.data() + 36, 12, masks.data());
        else throw InvalidGraphic(platmsg::InvalidBitmap);
        h.Masks = {Le32(masks.data()), Le32(masks.data() + 4), Le32(masks.data() + 8)};
    }
    return h;
}

// Where the rows of a 16- or 32-bit bitmap go: a format of our own, or 24 bits for other masks.
PixelFormat TargetFormat(const Header& h) {
    switch (h.BitCount) {
        case 1: return PixelFormat::Bits1;
        case 4: return PixelFormat::Bits4;
        case 8: return PixelFormat::Bits8;
        case 24: return PixelFormat::Bits24;
        case 16:
            if (h.Compression == CompressionNone || h.Masks == BitMasks{0x7C00, 0x03E0, 0x001F}) return PixelFormat::Bits15;
            if (h.Masks == BitMasks{0xF800, 0x07E0, 0x001F}) return PixelFormat::Bits16;
            return PixelFormat::Bits24;
        case 32:
            if (h.Compression == CompressionNone || h.Masks == BitMasks{0xFF0000, 0x00FF00, 0x0000FF}) return PixelFormat::Bits32;
            return PixelFormat::Bits24;
        default: throw InvalidGraphic(platmsg::InvalidBitmap);
    }
}

}  // namespace

void Bitmap::LoadFromStream(Stream& stream) {
    const std::int64_t start = stream.Position();
    std::array<std::uint8_t, 14> fileHeader{};
    stream.ReadBuffer(fileHeader.data(), fileHeader.size());
    if (Le16(fileHeader.data()) != BitmapFileType) throw InvalidGraphic(platmsg::InvalidBitmap);
    const std::uint32_t pixelOffset = Le32(fileHeader.data() + 10);

    const Header h = ReadHeader(stream);
    const bool indexed = h.BitCount <= 8;
    if (h.Width < 0 || h.Height == std::numeric_limits<std::int32_t>::min()) throw InvalidGraphic(platmsg::InvalidBitmap);
    if (h.Compression != CompressionNone && !(h.Compression == CompressionBitFields && !indexed && h.BitCount != 24))
        throw InvalidGraphic(platmsg::InvalidBitmap);
    const PixelFormat target = TargetFormat(h);
    const int width = static_cast<int>(h.Width);
    const int height = static_cast<int>(h.Height < 0 ? -h.Height : h.Height);
    const bool bottomUp = h.Height > 0;

    std::vector<PaletteEntry> colours;
    if (indexed) {
        const std::uint32_t maxColours = 1u << h.BitCount;
        const std::uint32_t count = h.ColorsUsed == 0 ? maxColours : h.ColorsUsed;
        if (count > 256) throw InvalidGraphic(platmsg::InvalidBitmap);
        const std::size_t entrySize = h.Size == CoreHeaderSize ? 3 : 4;
        std::vector<std::uint8_t> table(count * entrySize);
        stream.ReadBuffer(table.data(), table.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = table.data() + i * entrySize;
            colours.push_back(PaletteEntry{e[2], e[1], e[0], 0});
        }
    }

    const std::size_t storedRow = (static_cast<std::size_t>(width) * h.BitCount + 31) / 32 * 4;
    const std::size_t storedSize = storedRow * static_cast<std::size_t>(height);
    if (pixelOffset != 0) stream.SetPosition(start + pixelOffset);
    // A header that promises more pixels than the stream holds must not make us allocate them.
    const std::int64_t available = stream.Size() - stream.Position();
    if (available < 0 || static_cast<std::uint64_t>(available) < storedSize) throw InvalidGraphic(platmsg::InvalidBitmap);
    Bitmap loaded;
    if (indexed) loaded.SetPalette(std::make_unique<Palette>(std::move(colours)));
    loaded.Reallocate(width, height, target);
    // Rows go straight into place; only bit fields of our own no format has need a row buffer.
    const bool decodeMasks = target == PixelFormat::Bits24 && h.BitCount != 24;
    std::vector<std::uint8_t> buffer(decodeMasks ? storedRow : 0);
    for (int i = 0; i < height; ++i) {
        std::uint8_t* to = loaded.ScanLine(bottomUp ? height - 1 - i : i);
        if (!decodeMasks) {
            stream.ReadBuffer(to, storedRow);
            continue;
        }
        stream.ReadBuffer(buffer.data(), storedRow);
        const PixelFormat stored = h.BitCount == 16 ? PixelFormat::Bits16 : PixelFormat::Bits32;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t raw = ReadRaw(buffer.data(), x, stored);
            WriteRaw(to, x, target,
                     RawOfColour(Rgb(Channel(raw, h.Masks.Red), Channel(raw, h.Masks.Green), Channel(raw, h.Masks.Blue)),
                                 target));
        }
    }
    words_ = std::move(loaded.words_);
    palette_ = std::move(loaded.palette_);
    width_ = loaded.width_;
    height_ = loaded.height_;
    format_ = loaded.format_;
    rowSize_ = loaded.rowSize_;
    Changed();
}

void Bitmap::SaveToStream(Stream& stream) {
    const PixelFormat stored = format_ == PixelFormat::Device ? PixelFormat::Bits32 : format_;
    const std::uint32_t bitCount = static_cast<std::uint32_t>(BitsPerPixel(stored));
    const bool bitFields = stored == PixelFormat::Bits16;
    const std::uint32_t tableEntries = IsIndexedFormat(stored) ? static_cast<std::uint32_t>(palette_ ? palette_->Count() : 0) : 0;
    const std::uint32_t infoSize = InfoHeaderSize + (bitFields ? 12 : 0) + tableEntries * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowSize_ * static_cast<std::size_t>(height_));

    std::vector<std::uint8_t> head;
    Put16(head, BitmapFileType);
    Put32(head, 14 + infoSize + imageSize);
    Put32(head, 0);
    Put32(head, 14 + infoSize);
    Put32(head, InfoHeaderSize);
    Put32(head, static_cast<std::uint32_t>(width_));
    Put32(head, static_cast<std::uint32_t>(height_));
    Put16(head, 1);
    Put16(head, bitCount);
    Put32(head, bitFields ? CompressionBitFields : CompressionNone);
    Put32(head, imageSize);
    Put32(head, 0);
    Put32(head, 0);
    Put32(head, tableEntries);
    Put32(head, 0);
    if (bitFields) {
        Put32(head, 0xF800);
        Put32(head, 0x07E0);
        Put32(head, 0x001F);
    }
    for (std::uint32_t i = 0; i < tableEntries; ++i) {
        const PaletteEntry& e = palette_->Entry(i);
        head.insert(head.end(), {e.Blue, e.Green, e.Red, 0});
    }
    stream.WriteBuffer(head.data(), head.size());

    std::vector<std::uint8_t> row(rowSize_);
    for (int y = height_ - 1; y >= 0; --y) {
        const std::uint8_t* from = ScanLine(y);
        if (format_ == PixelFormat::Device) {
            for (int x = 0; x < width_; ++x)
                WriteRaw(row.data(), x, PixelFormat::Bits32, RawOfColour(ReadRaw(from, x, format_), PixelFormat::Bits32));
            stream.WriteBuffer(row.data(), row.size());
        } else {
            stream.WriteBuffer(from, rowSize_);
        }
    }
}

}  // namespace quillon
