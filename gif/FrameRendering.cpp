// Rendering a frame's colour indices into its platform bitmap, and its transparency mask.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/image/SystemPalettes.h"
#include "gif/BitmapImport.h"
#include "reduce/ColorLookup.h"
#include "reduce/DitherEngine.h"

namespace quillon {

namespace {

constexpr const char* RenderingMessage = "Rendering...";
constexpr int ProgressRowInterval = 32;

void Report(const TGIFSubImage& frame, ProgressStage stage, int percent, bool redraw = false) {
    if (frame.OwnerImage) frame.OwnerImage->ReportProgress(&frame, stage, percent, redraw, RenderingMessage);
}

// The mask bits of count pixels (1 to 8), the first in the most significant bit.
std::uint8_t MaskByte(const std::uint8_t* indices, int count, std::uint8_t transparent) {
    unsigned bits = 0;
    for (int k = 0; k < count; ++k) bits |= (indices[k] == transparent ? 0x80u : 0u) >> k;
    return static_cast<std::uint8_t>(bits);
}

// MaskByte of eight pixels, all eight tested at once in one 64-bit word.
std::uint8_t MaskByteOfEight(const std::uint8_t* indices, std::uint8_t transparent) {
    static_assert(std::endian::native == std::endian::little, "pixel k is byte k of the word");
    std::uint64_t word;
    std::memcpy(&word, indices, sizeof word);
    const std::uint64_t differences = word ^ (0x0101010101010101u * transparent);  // 0 bytes where equal
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
    // 0x80 in each byte that is 0, exactly: no carry crosses a byte.
    const std::uint64_t equal = ~(((differences & Low7) + Low7) | differences | Low7);
    // One bit per byte (byte k at bit 8k); the product gathers bit 8k at bit 63 - k.
    return static_cast<std::uint8_t>(((equal >> 7) * 0x8040201008040201u) >> 56);
}

// The transparency mask of a frame: a monochrome bitmap with bit 1 (white) for each pixel of the
// transparent index, the leftmost pixel of a byte in its most significant bit. Null when no pixel
// is transparent.
std::unique_ptr<Bitmap> MakeMask(const TGIFSubImage& frame, std::uint8_t transparent) {
    const int width = frame.Width(), height = frame.Height();
    auto mask = std::make_unique<Bitmap>(width, height, PixelFormat::Bits1);
    mask->SetPalette(MakeStandardMonochromePalette());
    bool marked = false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* indices = frame.PixelData.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* bits = mask->ScanLine(y);
        std::uint8_t any = 0;
        int x = 0;
        for (; x + 8 <= width; x += 8) any |= bits[x / 8] = MaskByteOfEight(indices + x, transparent);
        if (x < width) any |= bits[x / 8] = MaskByte(indices + x, width - x, transparent);
        marked = marked || any != 0;
    }
    return marked ? std::move(mask) : nullptr;
}

// The frame's indices into an 8-bit bitmap, progress every 32 rows. The target is made 8 bits deep
// with the frame's palette before it is sized, so that it never holds pixels of another depth.
class FrameRenderer {
public:
    FrameRenderer(TGIFSubImage& frame, Bitmap& target)
        : frame_(frame), target_(target), width_(frame.Width()), height_(frame.Height()) {
        const Palette* palette = frame.FramePalette();
        target.SetPixelFormat(PixelFormat::Bits8);
        target.SetPalette(palette ? std::make_unique<Palette>(palette->Entries()) : nullptr);
        target.SetSize(width_, height_);
    }

    void RenderDirect() {
        for (int y = 0; y < height_; ++y)
            std::memcpy(target_.ScanLine(y), StartRow(y), static_cast<std::size_t>(width_));
    }

    // Every pixel's colour mapped to the web palette with Floyd-Steinberg error diffusion, rows in
    // alternating directions; transparent pixels take the plain nearest web colour and pass no error on.
    void RenderWebPalette() {
        const TGIFColorMap& map = frame_.ActiveColorMap();
        const bool stepOverTransparent = frame_.HasTransparency && frame_.ControlExtension;
        const int transparent = stepOverTransparent ? frame_.ControlExtension->TransparentIndex() : -1;
        // Indices past the map are black. The transparent index is skipped: it takes the plain
        // nearest web colour.
        TFloydSteinbergDitherer::IndexColours colours{};
        for (int i = 0; i < std::min(map.ColorCount(), 256); ++i) {
            const std::uint8_t* triple = map.Triples() + 3 * i;
            colours[static_cast<std::size_t>(i)] = {triple[0], triple[1], triple[2], false};
        }
        TNetscapeColorLookup lookup;
        std::uint8_t transparentOut = 0;
        if (transparent >= 0) {
            TFloydSteinbergDitherer::IndexColour& colour = colours[static_cast<std::size_t>(transparent)];
            std::uint8_t r, g, b;
            transparentOut = lookup.MapColor(colour.Red, colour.Green, colour.Blue, r, g, b);
            colour.Skip = true;
        }
        TFloydSteinbergDitherer ditherer(width_, lookup);
        ditherer.SetIndexColours(colours);
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* indices = StartRow(y);
            std::uint8_t* out = target_.ScanLine(y);
            std::memcpy(out, indices, static_cast<std::size_t>(width_));
            ditherer.MapRow(out);
            if (transparent >= 0)
                for (int x = 0; x < width_; ++x) out[x] = indices[x] == transparent ? transparentOut : out[x];
        }
    }

private:
    const std::uint8_t* StartRow(int y) {
        if (y % ProgressRowInterval == 0) Report(frame_, ProgressStage::Running, RoundedPercent(y, height_));
        return frame_.PixelData.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    TGIFSubImage& frame_;
    Bitmap& target_;
    const int width_, height_;
};

}  // namespace

Bitmap* TGIFSubImage::GetFrameBitmap() {
    if (FrameBitmap) return FrameBitmap.get();
    if (IsEmpty()) return nullptr;
    Report(*this, ProgressStage::Starting, 0);
    try {
        auto bitmap = std::make_unique<Bitmap>();
        FrameRenderer renderer(*this, *bitmap);
        if (OwnerImage && OwnerImage->UseWebPalette()) {
            renderer.RenderWebPalette();
        } else {
            renderer.RenderDirect();
        }
        FrameBitmap = std::move(bitmap);
        EnsureMask();
    } catch (...) {
        Report(*this, ProgressStage::Ending, 0);
        throw;
    }
    const bool paletteModified = OwnerImage && OwnerImage->PaletteIsModified;
    Report(*this, ProgressStage::Ending, 100, paletteModified);
    if (paletteModified) {
        OwnerImage->PaletteIsModified = false;
        OwnerImage->ReportChange(this);
    }
    return FrameBitmap.get();
}

bool TGIFSubImage::EnsureMask() {
    if (MaskStale && HasTransparency && ControlExtension && !IsEmpty()) {
        MaskHandle = MakeMask(*this, ControlExtension->TransparentIndex());
        MaskStale = false;
    }
    return MaskHandle != nullptr;
}

void TGIFSubImage::FreeBitmap() { FrameBitmap.reset(); }

void TGIFSubImage::FreeMask() {
    MaskHandle.reset();
    MaskStale = true;
}

}  // namespace quillon
