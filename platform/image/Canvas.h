#pragma once
// A pixel target that pictures draw onto: rows of RGB or RGBA bytes that the canvas owns or
// borrows (a window's image buffer, a device-format Bitmap), and a clip rectangle that bounds
// every write.
//
// Pixel layouts, byte by byte from the left edge of a row:
//   Rgb24   red, green, blue          3 bytes per pixel (what QImage::Format_RGB888 stores)
//   Rgba32  red, green, blue, alpha   4 bytes per pixel, not premultiplied (QImage::Format_RGBA8888)
// Rows are numbered from the top; Stride() bytes lie between the starts of two rows.
//
// Colour values here are 0xAABBGGRR: red in the low byte, alpha in the top byte, which is the
// Rgba32 pixel read as one little-endian word. Drawing a bitmap writes opaque pixels (alpha 255);
// a pixel a drawing leaves alone keeps what it had, alpha included.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/core/Notifications.h"

namespace quillon {

enum class CanvasLayout { Rgb24, Rgba32 };

// Rows of 8-bit palette indices in the caller's memory, top row first, as a drawing source.
struct IndexedRows {
    const std::uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;            // bytes from the start of one row to the next
    const Palette* Colors = nullptr;   // indices past it (or all, when null) draw black
};

// The colour value of an opaque colour 0x00BBGGRR.
inline constexpr std::uint32_t Opaque(std::uint32_t colour) { return (colour & 0x00FFFFFFu) | 0xFF000000u; }

class Canvas {
public:
    // An owned canvas, every byte 0: black, and transparent in the Rgba32 layout.
    // A negative size fails with InvalidGraphic ("Invalid image dimensions").
    Canvas(int width, int height, CanvasLayout layout);
    // Borrows pixels (not owned) of height rows of stride bytes; stride must hold a row.
    // Fails with InvalidGraphic ("Invalid image dimensions") otherwise.
    Canvas(std::uint8_t* pixels, int width, int height, std::size_t stride, CanvasLayout layout);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    CanvasLayout Layout() const { return layout_; }
    int BytesPerPixel() const { return layout_ == CanvasLayout::Rgba32 ? 4 : 3; }
    std::size_t Stride() const { return stride_; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }

    // Row y in the layout above; y must lie in 0 .. Height() - 1.
    std::uint8_t* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * stride_; }
    // The pixel's colour value (alpha 255 in the Rgb24 layout); 0 outside the canvas.
    std::uint32_t PixelAt(int x, int y) const;

    // Every write is limited to this rectangle; it always lies within the canvas.
    const Rect& ClipRect() const { return clip_; }
    // Sets the clip to rect intersected with the canvas (an empty intersection stops all writes).
    void SetClipRect(const Rect& rect);
    void ResetClipRect() { clip_ = Bounds(); }

    // Sets every pixel of rect (clipped) to the colour value (alpha dropped in the Rgb24 layout).
    void FillRect(const Rect& rect, std::uint32_t rgba);
    // Copies rect (clipped) from a canvas of the same size and layout.
    void CopyRect(const Rect& rect, const Canvas& source);
    // Draws the whole source bitmap (any pixel format) scaled into dest, each target pixel taking
    // the source pixel under its centre. Nothing happens for an empty source or dest.
    void StretchDraw(const Rect& dest, const Bitmap& source);
    // The same, except that target pixels whose source pixel has its bit set in mask (a 1-bit
    // bitmap of the source's size) keep what they had. A mask of another size draws nothing.
    void StretchDrawMasked(const Rect& dest, const Bitmap& source, const Bitmap& mask);
    // Draws rows of indices the same way, through the mask when one is given.
    void StretchDrawIndexed(const Rect& dest, const IndexedRows& source, const Bitmap* mask = nullptr);

    // Told after a picture has drawn onto the canvas (what the window repaints from).
    std::function<void(const Canvas& canvas)> OnChange;
    void Changed() const;

private:
    // How a drawing reads its source's rows.
    struct Source;
    void DrawScaled(const Rect& dest, const Source& source, const Bitmap* mask);

    std::vector<std::uint8_t> owned_;
    std::uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    CanvasLayout layout_;
    Rect clip_;
};

// The intersection of two rectangles; an empty one (width or height 0) when they do not meet.
Rect IntersectRect(const Rect& a, const Rect& b);

}  // namespace quillon
