#pragma once
// Row access to platform bitmaps: a reader gives the rows of an existing bitmap in a chosen pixel
// format, converting the bitmap for good.

#include <cstdint>

#include "platform/image/Bitmap.h"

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

}  // namespace quillon
