#pragma once
// The platform bitmap: a rectangle of pixels in one of several pixel formats, with an attached
// palette for the indexed formats and the transparency settings a picture carries.
//
// Colour values are 0x00BBGGRR (red in the low byte). Rows are numbered from the top (row 0).
// Every row is padded to a multiple of 4 bytes. Row layouts, as ScanLine exposes them:
//   Device  one 32-bit colour value per pixel (0x00BBGGRR, native byte order); see ColorRow
//   Bits1   eight pixels per byte, the left pixel in the most significant bit
//   Bits4   two pixels per byte, the left pixel in the high nibble
//   Bits8   one palette index per pixel
//   Bits15  16 bits per pixel, little-endian: blue bits 0-4, green bits 5-9, red bits 10-14
//   Bits16  16 bits per pixel, little-endian: blue bits 0-4, green bits 5-10, red bits 11-15
//   Bits24  3 bytes per pixel: blue, green, red
//   Bits32  4 bytes per pixel: blue, green, red, 0
// Custom is never produced by this platform; it stands for a layout none of the others describe,
// and a bitmap cannot be switched to it.

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/image/Graphic.h"
#include "platform/image/Palette.h"

namespace quillon {

enum class PixelFormat { Device, Bits1, Bits4, Bits8, Bits15, Bits16, Bits24, Bits32, Custom };

// Bits per pixel of a format's rows (Device 32, Custom 0).
int BitsPerPixel(PixelFormat format);
// True for Bits1, Bits4 and Bits8, the formats whose pixels are palette indices.
bool IsIndexedFormat(PixelFormat format);

// Auto: the transparent colour is the colour of the bottom-left pixel. Fixed: the colour set last.
enum class TransparentMode { Auto, Fixed };

// The colour a freshly sized bitmap has everywhere.
inline constexpr std::uint32_t BitmapWhite = 0x00FFFFFF;

class Bitmap : public Graphic {
public:
    // An empty (0 x 0) bitmap in the device-dependent format.
    Bitmap();
    // A width x height bitmap in the given format, every pixel white.
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Device);
    ~Bitmap() override;

    // --- size ---------------------------------------------------------------------------------
    bool GetEmpty() const override { return width_ == 0 || height_ == 0; }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    // Resizing keeps the pixels of the overlapping area and makes every new pixel white.
    // A negative size fails with InvalidGraphic ("Invalid image dimensions"); a size whose pixels
    // no bitmap may hold fails with OutOfResources ("Out of system resources"), and one whose
    // memory cannot be had with OutOfMemory ("Out of memory").
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    void SetSize(int width, int height);

    // --- format -------------------------------------------------------------------------------
    PixelFormat GetPixelFormat() const { return format_; }
    // Converts the pixels in place. Indexed to wider indexed keeps indices and palette; true colour
    // to indexed maps every colour to the nearest entry of the attached palette when it fits the
    // new format, else of the format's standard palette (black/white, the 16 VGA colours, the
    // halftone palette); indexed to true colour looks the indices up. Custom fails with
    // InvalidGraphic ("Invalid pixel format").
    void SetPixelFormat(PixelFormat format);
    // Bytes of one stored row (a multiple of 4).
    std::size_t RowSize() const { return rowSize_; }

    // --- rows and pixels ------------------------------------------------------------------------
    // Address of row y in the layout of the current format. A row outside 0 .. height - 1 fails
    // with InvalidGraphicOperation ("Scan line index out of range").
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    // Row y of a device-dependent bitmap as colour values; fails with InvalidGraphicOperation
    // ("Bitmap is not device-dependent") in any other format.
    std::uint32_t* ColorRow(int y);
    const std::uint32_t* ColorRow(int y) const;

    // Colour of a pixel in any format (indexed formats look the index up; an index past the
    // palette reads as black). Outside the bitmap: InvalidColor.
    std::uint32_t GetPixel(int x, int y) const;
    // Sets a pixel in any format (indexed formats store the nearest palette entry). Outside the
    // bitmap nothing happens. The top byte of the colour is ignored.
    void SetPixel(int x, int y, std::uint32_t colour);
    // True when every pixel has the colour (its top byte ignored). A bitmap that sizing has just
    // made white, and whose rows have not been handed out for writing since, answers at once.
    bool IsAll(std::uint32_t colour) const;
    // Fills the rectangle (right and bottom exclusive), clipped to the bitmap.
    void FillRect(const Rect& rect, std::uint32_t colour);
    void Fill(std::uint32_t colour) { FillRect(Rect{0, 0, width_, height_}, colour); }
    // Paints fillColour over the 4-connected area around (x, y) whose pixels have surfaceColour.
    // Nothing happens when (x, y) lies outside or does not have surfaceColour.
    void FloodFill(int x, int y, std::uint32_t surfaceColour, std::uint32_t fillColour);

    static constexpr std::uint32_t InvalidColor = 0xFFFFFFFF;

    // --- palette ------------------------------------------------------------------------------
    // The colour table of an indexed bitmap (null for a true-colour one, or before one is set).
    const Palette* GetPalette() const { return palette_.get(); }
    // Replaces the colour table; the indices stay as they are.
    void SetPalette(PaletteHandle palette);
    // A new palette with the same entries, owned by the caller; null when there is none.
    PaletteHandle CopyPalette() const;

    // --- transparency -------------------------------------------------------------------------
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    TransparentMode GetTransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TransparentMode mode) { transparentMode_ = mode; }
    // Auto mode: the bottom-left pixel's colour (black for an empty bitmap). Fixed mode: the set colour.
    std::uint32_t GetTransparentColor() const;
    // Sets the colour and switches to Fixed mode.
    void SetTransparentColor(std::uint32_t colour);
    // A new 1-bit bitmap of this size, palette black/white, whose pixels are 1 where this bitmap
    // has the transparent colour and 0 elsewhere. Null for an empty bitmap.
    std::unique_ptr<Bitmap> CreateTransparencyMask() const;
    // For a reader that is done with the rows above row for good, such as a reduction that uses
    // the bitmap up: their memory, and any the storage holds beyond the last row, goes back to
    // the system, so that the picture and what is made from it need not both fit at once. What
    // those rows read afterwards is undefined; the rows from row on keep their pixels.
    void GiveBackRowsAbove(int row);

    // --- copying and files --------------------------------------------------------------------
    // From another Bitmap: size, format, pixels, palette, transparent mode and colour; the
    // transparent switch is not carried over. Anything else: conversion error.
    void Assign(const Persistent& source) override;
    // Reads a Windows bitmap file (BMP): 1, 4, 8, 16, 24 or 32 bits, uncompressed or with bit
    // fields. A bitmap the reader cannot take fails with InvalidGraphic ("Bitmap image is not valid").
    void LoadFromStream(Stream& stream) override;
    // Writes a Windows bitmap file in the current format (Device as 32 bits).
    void SaveToStream(Stream& stream) override;

    std::string ClassName() const override { return "TBitmap"; }

private:
    // Pixel storage that growing leaves unset, so that a new bitmap's pixels are written once
    // (white), not zeroed first; every path that grows it writes the words before they are read.
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <class U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using PixelWords = std::vector<std::uint32_t, UnsetAllocator<std::uint32_t>>;

    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(words_.data()); }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(words_.data()); }
    // Replaces the pixel storage with a new one of this size and format, every pixel white.
    void Reallocate(int width, int height, PixelFormat format);
    // Reallocate, handing back the old pixel words to convert from; a failure keeps the old ones.
    PixelWords ReallocateKeepingOld(int width, int height, PixelFormat format);
    void CheckRow(int y) const;
    // The colour of a pixel's raw value in the current format.
    std::uint32_t ColourOf(std::uint32_t raw) const;
    // Conversion between true-colour formats that do not need more bits per pixel.
    void NarrowInPlace(PixelFormat format);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Device;
    std::size_t rowSize_ = 0;
    PixelWords words_;  // rows, top row first; words keep every row 4-byte aligned
    // Every pixel is still the white that sizing gave it: no row or pixel has been handed out for
    // writing since, and neither format nor palette has changed.
    bool untouchedWhite_ = false;
    PaletteHandle palette_;
    bool transparent_ = false;
    TransparentMode transparentMode_ = TransparentMode::Auto;
    std::uint32_t transparentColor_ = 0;
};

}  // namespace quillon
