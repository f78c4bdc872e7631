#include "reduce/DIB.h"

#include <cstring>
#include <new>

#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"
#include "reduce/ReduceMessages.h"

namespace quillon {

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t ColorTableEntries = 256;
// A bitmap file states its size in 32 bits; larger pixel blocks cannot be handed over.
constexpr std::uint64_t MaxPixelBlock = 0x7FFFFFFFu - FileHeaderSize - InfoHeaderSize - 4 * ColorTableEntries;

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

PixelFormat BitmapFormat(const Bitmap& bitmap) { return bitmap.GetPixelFormat(); }
void SetBitmapFormat(Bitmap& bitmap, PixelFormat format) { bitmap.SetPixelFormat(format); }

TDIBReader::TDIBReader(Bitmap& bitmap, PixelFormat format) : TDIB(bitmap, format) { SetBitmapFormat(bitmap, format); }

TDIBWriter::TDIBWriter(Bitmap& bitmap, PixelFormat format, int width, int height, const Palette* palette)
    : TDIB(bitmap, format), TargetWidth(width), TargetHeight(height), TargetPalette(palette) {
    if (format != PixelFormat::Bits8 && format != PixelFormat::Bits24) throw GIFException(reducemsg::UnsupportedPixelFormat);
    if (width <= 0 || height <= 0) throw GIFException(platmsg::InvalidImageDimensions);
}

TDIBWriter::~TDIBWriter() { FreeBlocks(); }

void TDIBWriter::BuildBlocks() {
    const bool indexed = RowFormat == PixelFormat::Bits8;
    const std::uint32_t bits = indexed ? 8 : 24;
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(TargetWidth) * bits + 31) / 32 * 4;
    const std::uint64_t blockSize = rowSize * static_cast<std::uint64_t>(TargetHeight);
    if (blockSize > MaxPixelBlock) throw OutOfMemory(reducemsg::DIBAllocationFailed);

    infoSize_ = InfoHeaderSize + (indexed ? 4 * ColorTableEntries : 0);
    infoBlock_ = std::make_unique<std::uint8_t[]>(infoSize_);  // zeroed: unused table entries are black
    std::uint8_t* h = infoBlock_.get();
    Put32(h, InfoHeaderSize);
    Put32(h + 4, static_cast<std::uint32_t>(TargetWidth));
    Put32(h + 8, static_cast<std::uint32_t>(TargetHeight));  // positive: rows stored bottom row first
    Put16(h + 12, 1);
    Put16(h + 14, bits);
    if (indexed) {
        const std::uint32_t used = TargetPalette ? static_cast<std::uint32_t>(TargetPalette->Count()) : 0;
        Put32(h + 32, ColorTableEntries);
        Put32(h + 36, used);
        for (std::uint32_t i = 0; i < used && i < ColorTableEntries; ++i) {
            const PaletteEntry& e = TargetPalette->Entry(i);
            std::uint8_t* slot = h + InfoHeaderSize + 4 * i;
            slot[0] = e.Blue;
            slot[1] = e.Green;
            slot[2] = e.Red;
        }
    }

    rowSize_ = static_cast<std::uint32_t>(rowSize);
    pixelBlockSize_ = static_cast<std::uint32_t>(blockSize);
    pixelBlock_.reset(new (std::nothrow) std::uint8_t[pixelBlockSize_]());
    if (!pixelBlock_) throw OutOfMemory(reducemsg::DIBAllocationFailed);
}

std::uint8_t* TDIBWriter::RowAddress(int y) {
    if (!infoBlock_) BuildBlocks();
    if (!pixelBlock_) throw GIFException(reducemsg::NoDIB);
    if (y < 0 || y >= TargetHeight) throw InvalidGraphicOperation(platmsg::ScanLineOutOfRange);
    return pixelBlock_.get() + static_cast<std::size_t>(rowSize_) * static_cast<std::size_t>(TargetHeight - 1 - y);
}

void TDIBWriter::Finish() {
    HandOver();
    FreeBlocks();
}

void TDIBWriter::HandOver() {
    if (!pixelBlock_) return;
    MemoryStream stream;
    stream.Bytes().reserve(FileHeaderSize + infoSize_ + pixelBlockSize_);
    std::uint8_t fileHeader[FileHeaderSize] = {};
    Put16(fileHeader, 0x4D42);
    Put32(fileHeader + 2, FileHeaderSize + infoSize_ + pixelBlockSize_);
    Put32(fileHeader + 10, FileHeaderSize + infoSize_);
    stream.WriteBuffer(fileHeader, FileHeaderSize);
    stream.WriteBuffer(infoBlock_.get(), infoSize_);
    stream.WriteBuffer(pixelBlock_.get(), pixelBlockSize_);
    // The stream holds its own copy now; letting go of ours keeps the peak memory down.
    FreeBlocks();
    stream.SetPosition(0);
    SourceBitmap.LoadFromStream(stream);
}

void TDIBWriter::FreeBlocks() {
    infoBlock_.reset();
    pixelBlock_.reset();
}

}  // namespace quillon
