#pragma once
// Row access to platform bitmaps. A reader gives the rows of an existing bitmap in a chosen pixel
// format (converting the bitmap for good); a writer builds a new 8- or 24-bit device-independent
// bitmap row by row and loads it into its target bitmap when it is finished.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/image/Bitmap.h"
#include "platform/image/Palette.h"

namespace quillon {

PixelFormat BitmapFormat(const Bitmap& bitmap);
void SetBitmapFormat(Bitmap& bitmap, PixelFormat format);

class TDIB {
public:
    TDIB(Bitmap& bitmap, PixelFormat format) : SourceBitmap(bitmap), RowFormat(format) {}
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;
    virtual ~TDIB() = default;

    // Address of the first byte of row y (row 0 is the top row).
    virtual std::uint8_t* RowAddress(int y) = 0;

    Bitmap& SourceBitmap;  // not owned
    const PixelFormat RowFormat;
};

class TDIBReader final : public TDIB {
public:
    // Converts the bitmap to the format in place; the bitmap keeps that format afterwards.
    TDIBReader(Bitmap& bitmap, PixelFormat format);
    // Fails with "Scan line index out of range" outside the bitmap.
    std::uint8_t* RowAddress(int y) override { return SourceBitmap.ScanLine(y); }
};

class TDIBWriter final : public TDIB {
public:
    // Fails with GIFException "Unsupported PixelFormat" for a format other than 8 or 24 bits and
    // "Invalid image dimensions" when the width or height is not positive. The palette (not owned)
    // gives the colour table of an 8-bit bitmap; null means an all-black table.
    TDIBWriter(Bitmap& bitmap, PixelFormat format, int width, int height, const Palette* palette);
    // Freeing a writer that was not finished discards the rows: the target keeps its old content.
    ~TDIBWriter() override;

    // Row y of the new bitmap, top row 0. The first call allocates the blocks (OutOfMemory
    // "Failed to allocate memory for GIF DIB"); a row outside the bitmap fails with
    // InvalidGraphicOperation "Scan line index out of range".
    std::uint8_t* RowAddress(int y) override;
    // Loads the new bitmap into the target and releases the blocks; when no row was ever asked
    // for there is nothing to load and the target stays as it is. Rows not written are black.
    void Finish();

    const int TargetWidth;
    const int TargetHeight;
    const Palette* const TargetPalette;  // not owned

    // The bitmap information block (header and colour table) and the stored rows, bottom row first.
    const std::uint8_t* InfoBlock() const { return infoBlock_.get(); }
    const std::uint8_t* PixelBlock() const { return pixelBlock_.get(); }
    std::uint32_t InfoSize() const { return infoSize_; }
    std::uint32_t PixelBlockSize() const { return pixelBlockSize_; }
    std::uint32_t StoredRowSize() const { return rowSize_; }

private:
    void BuildBlocks();
    void HandOver();
    void FreeBlocks();

    std::unique_ptr<std::uint8_t[]> infoBlock_;
    std::unique_ptr<std::uint8_t[]> pixelBlock_;
    std::uint32_t infoSize_ = 0;
    std::uint32_t pixelBlockSize_ = 0;
    std::uint32_t rowSize_ = 0;
};

}  // namespace quillon
