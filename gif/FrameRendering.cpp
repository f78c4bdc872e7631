// Rendering a frame's colour indices into its platform bitmap, and its transparency mask in the
// same pass over the pixels.
#include <cstring>
#include <memory>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/SystemPalettes.h"
#include "gif/BitmapImport.h"
#include "reduce/ColorLookup.h"
#include "reduce/DIB.h"
#include "reduce/DitherEngine.h"

namespace quillon {

namespace {

constexpr const char* RenderingMessage = "Rendering...";
constexpr int ProgressRowInterval = 32;
// Above this many pixels the bitmap is made 1 bit deep before it is sized, so that no
// full-depth bitmap is held while the 8-bit rows are built beside it.
constexpr long long LargeBitmapPixels = 500000;

void Report(const TGIFSubImage& frame, ProgressStage stage, int percent, bool redraw = false) {
    if (frame.OwnerImage) frame.OwnerImage->ReportProgress(&frame, stage, percent, redraw, RenderingMessage);
}

// The transparency mask while it is built: rows padded to 16 bits, top row first, the leftmost
// pixel in the most significant bit, a set bit for a transparent pixel.
class MaskBuffer {
public:
    MaskBuffer(int width, int height)
        : width_(width), height_(height), rowBytes_((static_cast<std::size_t>(width) + 15) / 16 * 2),
          bits_(rowBytes_ * static_cast<std::size_t>(height), 0) {}

    void Mark(int x, int y) {
        bits_[static_cast<std::size_t>(y) * rowBytes_ + static_cast<std::size_t>(x >> 3)] |=
            static_cast<std::uint8_t>(0x80u >> (x & 7));
        marked_ = true;
    }
    bool Marked() const { return marked_; }

    // The monochrome bitmap of the mask: bit 1 (white) for a transparent pixel.
    std::unique_ptr<Bitmap> MakeBitmap() const {
        auto mask = std::make_unique<Bitmap>(width_, height_, PixelFormat::Bits1);
        mask->SetPalette(MakeStandardMonochromePalette());
        const std::size_t used = (static_cast<std::size_t>(width_) + 7) / 8;
        for (int y = 0; y < height_; ++y)
            std::memcpy(mask->ScanLine(y), bits_.data() + static_cast<std::size_t>(y) * rowBytes_, used);
        return mask;
    }

private:
    int width_, height_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> bits_;
    bool marked_ = false;
};

// The steps shared by both renderings: the writer, the mask decision, progress per row.
class FrameRenderer {
public:
    FrameRenderer(TGIFSubImage& frame, Bitmap& target)
        : frame_(frame), width_(frame.Width()), height_(frame.Height()) {
        const Palette* palette = frame.FramePalette();
        if (static_cast<long long>(width_) * height_ > LargeBitmapPixels) target.SetPixelFormat(PixelFormat::Bits1);
        writer_ = std::make_unique<TDIBWriter>(target, PixelFormat::Bits8, width_, height_, palette);
        maskNeeded_ = frame.MaskStale && frame.HasTransparency && frame.ControlExtension;
        if (maskNeeded_) {
            transparentIndex_ = frame.ControlExtension->TransparentIndex();
            mask_ = std::make_unique<MaskBuffer>(width_, height_);
        }
    }

    void RenderDirect() {
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* indices = StartRow(y);
            std::memcpy(writer_->RowAddress(y), indices, static_cast<std::size_t>(width_));
            if (maskNeeded_)
                for (int x = 0; x < width_; ++x)
                    if (indices[x] == transparentIndex_) mask_->Mark(x, y);
        }
    }

    // Every pixel's colour mapped to the web palette with Floyd-Steinberg error diffusion, rows in
    // alternating directions; transparent pixels take the plain nearest web colour and pass no error on.
    void RenderWebPalette() {
        const TGIFColorMap& map = frame_.ActiveColorMap();
        const int colourCount = map.ColorCount();
        const std::uint8_t* triples = map.Triples();
        const bool stepOverTransparent = frame_.HasTransparency && frame_.ControlExtension;
        const std::uint8_t transparent = stepOverTransparent ? frame_.ControlExtension->TransparentIndex() : 0;
        TNetscapeColorLookup lookup;
        TFloydSteinbergDitherer ditherer(width_, lookup);
        std::uint8_t r, g, b;
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* indices = StartRow(y);
            std::uint8_t* out = writer_->RowAddress(y);
            for (int n = 0; n < width_; ++n) {
                const int x = ditherer.Column;
                const std::uint8_t index = indices[x];
                const std::uint8_t* rgb = index < colourCount ? triples + 3 * index : Black;
                if (stepOverTransparent && index == transparent) {
                    if (maskNeeded_) mask_->Mark(x, y);
                    out[x] = lookup.MapColor(rgb[0], rgb[1], rgb[2], r, g, b);
                    ditherer.SkipPixel();
                } else {
                    out[x] = ditherer.MapPixel(rgb[0], rgb[1], rgb[2], r, g, b);
                }
            }
            ditherer.AdvanceRow();
        }
    }

    void Finish() {
        if (maskNeeded_) {
            frame_.MaskHandle = mask_->Marked() ? mask_->MakeBitmap() : nullptr;
            frame_.MaskStale = false;
        }
        writer_->Finish();
    }

private:
    static constexpr std::uint8_t Black[3] = {0, 0, 0};

    const std::uint8_t* StartRow(int y) {
        if (y % ProgressRowInterval == 0) Report(frame_, ProgressStage::Running, RoundedPercent(y, height_));
        return frame_.PixelData.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    TGIFSubImage& frame_;
    const int width_, height_;
    std::unique_ptr<TDIBWriter> writer_;
    bool maskNeeded_ = false;
    std::uint8_t transparentIndex_ = 0;
    std::unique_ptr<MaskBuffer> mask_;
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
        renderer.Finish();
        FrameBitmap = std::move(bitmap);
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
    if (MaskStale && HasTransparency) {
        FreeBitmap();
        MaskHandle.reset();
        GetFrameBitmap();
    }
    return MaskHandle != nullptr;
}

void TGIFSubImage::FreeBitmap() { FrameBitmap.reset(); }

void TGIFSubImage::FreeMask() {
    MaskHandle.reset();
    MaskStale = true;
}

}  // namespace quillon
