// Drawing an image and its frames onto a canvas, and the cached rendering of the logical screen.
#include "gif/GIFDefaults.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

namespace {

// value x numerator / denominator rounded to the nearest integer, halves away from zero.
int MulDivRounded(long long value, long long numerator, long long denominator) {
    const long long product = value * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Restores the canvas's clip rectangle when drawing ends, also on failure.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const Rect& rect) : canvas_(canvas), saved_(canvas.ClipRect()) {
        canvas.SetClipRect(IntersectRect(saved_, rect));
    }
    ~ClipScope() { canvas_.SetClipRect(saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& canvas_;
    const Rect saved_;
};

}  // namespace

void TGIFImage::Draw(Canvas& canvas, const Rect& rect) {
    if (InDraw || Frames.Count() == 0) return;
    InDraw = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{InDraw};
    Frames.Frame(0)->DrawFrame(canvas, rect, DrawFlags & drawflag::Tile, DrawFlags & drawflag::Transparent);
}

void TGIFSubImage::DrawFrame(Canvas& canvas, const Rect& rect, bool tile, bool transparent) {
    const int screenWidth = OwnerImage ? OwnerImage->GetWidth() : Left() + Width();
    const int screenHeight = OwnerImage ? OwnerImage->GetHeight() : Top() + Height();
    if (screenWidth <= 0 || screenHeight <= 0) return;
    // The mask comes first: making it may render the bitmap anew.
    const bool masked = transparent && HasTransparency && EnsureMask();
    const Bitmap* bitmap = GetFrameBitmap();
    if (!bitmap) return;

    const auto draw = [&](const Rect& target) {
        if (masked) {
            canvas.StretchDrawMasked(target, *bitmap, *MaskHandle);
        } else {
            canvas.StretchDraw(target, *bitmap);
        }
    };
    if (tile) {
        // Unscaled copies a screen apart, kept inside the rectangle.
        const ClipScope clip(canvas, rect);
        for (long long y = static_cast<long long>(rect.Top) + Top(); y < rect.Bottom; y += screenHeight)
            for (long long x = static_cast<long long>(rect.Left) + Left(); x < rect.Right; x += screenWidth)
                draw(Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + Width(),
                          static_cast<int>(y) + Height()});
    } else {
        const long long rectWidth = rect.Width(), rectHeight = rect.Height();
        draw(Rect{rect.Left + MulDivRounded(Left(), rectWidth, screenWidth),
                  rect.Top + MulDivRounded(Top(), rectHeight, screenHeight),
                  rect.Left + MulDivRounded(Left() + Width(), rectWidth, screenWidth),
                  rect.Top + MulDivRounded(Top() + Height(), rectHeight, screenHeight)});
    }
    canvas.Changed();
}

Bitmap* TGIFImage::RenderedBitmap() {
    if (GetEmpty()) return nullptr;
    if (CachedBitmap) return CachedBitmap.get();
    TGIFSubImage& first = *Frames.Frame(0);
    auto rendered = std::make_unique<Bitmap>();
    if (first.Width() == GetWidth() && first.Height() == GetHeight()) {
        if (const Bitmap* frameBitmap = first.GetFrameBitmap()) rendered->Assign(*frameBitmap);
    } else {
        const Palette* palette = GetPalette();
        rendered->SetPalette(palette ? std::make_unique<Palette>(palette->Entries()) : nullptr);
        rendered->SetSize(GetWidth(), GetHeight());
        if (!rendered->GetEmpty()) {
            // A device-format bitmap stores red, green, blue and one spare byte per pixel: the
            // canvas's Rgba32 rows.
            Canvas canvas(rendered->ScanLine(0), GetWidth(), GetHeight(), rendered->RowSize(), CanvasLayout::Rgba32);
            first.DrawFrame(canvas, canvas.Bounds(), false, false);
        }
    }
    CachedBitmap = std::move(rendered);
    return CachedBitmap.get();
}

void TGIFImage::DropCachedBitmap() { CachedBitmap.reset(); }

}  // namespace quillon
