// Windows bitmap files (BMP): loading any uncompressed or bit-field bitmap, saving in the
// bitmap's own format.

#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/BmpHeader.h"
#include "platform/image/BmpRowFormat.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PixelCodec.h"

namespace quillon {

using namespace pixelcodec;

namespace {

using namespace bmp;

// Put16 writes the low byte first, so this value comes out as 0x42, 0x4D, the letters B and M in
// that order.
constexpr std::uint16_t BitmapFileType = 0x4D42;  // "BM"

// Takes 32 bits but writes only the low 16. Put32 relies on that when it passes its value
// unmasked.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

}  // namespace

// Everything is read into a local bitmap and moved into this one at the end, so a throw on the way
// leaves the old picture intact.
void Bitmap::LoadFromStream(Stream& stream) {
    const std::int64_t start = stream.Position();
    const BmpHeader h = ReadBmpHeaders(stream, start);
    const BmpRowFormat format = PlainBmpRowFormat(h);
    const int width = format.width;
    const int height = format.height;
    // Must come before the stream moves: ReadBmpHeaders has left it at the colour table.
    PaletteHandle palette = IsIndexedFormat(format.target) ? ReadBmpColourTable(stream, h) : nullptr;

    const std::size_t storedRow = format.storedRow;
    const std::size_t storedSize = storedRow * static_cast<std::size_t>(height);
    // The offset counts from the start of the BMP, which need not be the start of the stream. With
    // no offset the rows are read from where the stream stands.
    if (h.PixelOffset != 0) stream.SetPosition(start + h.PixelOffset);
    // A header that promises more pixels than the stream holds must not make us allocate them.
    const std::int64_t available = stream.Size() - stream.Position();
    // An offset past the end makes available negative. That is tested first, because the cast
    // would turn it into a huge size that passes.
    if (available < 0 || static_cast<std::uint64_t>(available) < storedSize) throw InvalidGraphic(platmsg::InvalidBitmap);
    Bitmap loaded;
    if (palette) loaded.SetPalette(std::move(palette));
    loaded.Reallocate(width, height, format.target);
    // Rows go straight into place; only bit fields that no format of ours has need a row buffer.
    std::vector<std::uint8_t> buffer(format.unpacks ? storedRow : 0);
    for (int i = 0; i < height; ++i) {
        std::uint8_t* to = loaded.ScanLine(format.bottomUp ? height - 1 - i : i);
        if (!format.unpacks) {
            // Padding is read along with the pixels, so a bitmap row must hold at least storedRow
            // bytes.
            stream.ReadBuffer(to, storedRow);
            continue;
        }
        stream.ReadBuffer(buffer.data(), storedRow);
        UnpackBmpRow(format, buffer.data(), to);
    }
    words_ = std::move(loaded.words_);
    palette_ = std::move(loaded.palette_);
    width_ = loaded.width_;
    height_ = loaded.height_;
    format_ = loaded.format_;
    rowSize_ = loaded.rowSize_;
    untouchedWhite_ = false;
    Changed();
}

void Bitmap::SaveToStream(Stream& stream) {
    // Device pixels also take four bytes, so rowSize_ fits the 32-bit rows written in their place.
    const PixelFormat stored = format_ == PixelFormat::Device ? PixelFormat::Bits32 : format_;
    const std::uint32_t bitCount = static_cast<std::uint32_t>(BitsPerPixel(stored));
    // Uncompressed 16-bit rows are read back as 5-5-5, so 5-6-5 rows need their masks stated.
    const bool bitFields = stored == PixelFormat::Bits16;
    const std::uint32_t tableEntries = IsIndexedFormat(stored) ? static_cast<std::uint32_t>(palette_ ? palette_->Count() : 0) : 0;
    // Counts all that lies between the file header and the rows. With 256 colours it is 40 + 1024
    // = 1064, and the rows start at 14 + 1064 = 1078.
    const std::uint32_t infoSize = InfoHeaderSize + (bitFields ? 12 : 0) + tableEntries * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowSize_ * static_cast<std::size_t>(height_));

    std::vector<std::uint8_t> head;
    Put16(head, BitmapFileType);
    Put32(head, 14 + infoSize + imageSize);
    Put32(head, 0);
    Put32(head, 14 + infoSize);
    // Stays 40 even when masks follow, since ReadBmpHeader then looks for them right after a plain
    // header.
    Put32(head, InfoHeaderSize);
    Put32(head, static_cast<std::uint32_t>(width_));
    // A positive height declares the rows bottom-up, so the loop below has to run from the last
    // row to the first.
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
        // Device pixels hold red in the low byte and the file wants blue there, so each pixel is
        // converted in a row buffer and the bitmap stays as it is.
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
