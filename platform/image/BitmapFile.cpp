// Windows bitmap files (BMP): loading any uncompressed or bit-field bitmap, saving in the
// bitmap's own format.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/image/BmpHeader.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"

namespace quillon {

using namespace pixelcodec;

namespace {

using namespace bmp;

constexpr std::uint16_t BitmapFileType = 0x4D42;  // "BM"

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// Value of the channel selected by mask, scaled to 0..255.
std::uint32_t Channel(std::uint32_t raw, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const std::uint32_t value = (raw & mask) >> shift;
    const std::uint32_t top = (width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1);
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 255 + top / 2) / top);
}

// Reads the headers and leaves the stream at the colour table. A stream that ends inside them
// fails as a short read does.
BmpHeader ReadHeaders(Stream& stream, std::int64_t start) {
    std::string bytes(MaxHeaderBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = stream.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    if (!header) throw ReadError(platmsg::StreamReadError);
    stream.SetPosition(start + static_cast<std::int64_t>(header->ColourTableAt));
    return *header;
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

void Bitmap::LoadFromStream(Stream& stream) {
    const std::int64_t start = stream.Position();
    const BmpHeader h = ReadHeaders(stream, start);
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
        const std::uint32_t count = h.ColoursUsed == 0 ? maxColours : h.ColoursUsed;
        if (count > 256) throw InvalidGraphic(platmsg::InvalidBitmap);
        const std::size_t entrySize = h.ColourEntrySize();
        std::vector<std::uint8_t> table(count * entrySize);
        stream.ReadBuffer(table.data(), table.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = table.data() + i * entrySize;
            colours.push_back(PaletteEntry{e[2], e[1], e[0], 0});
        }
    }

    const std::size_t storedRow = (static_cast<std::size_t>(width) * h.BitCount + 31) / 32 * 4;
    const std::size_t storedSize = storedRow * static_cast<std::size_t>(height);
    if (h.PixelOffset != 0) stream.SetPosition(start + h.PixelOffset);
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
