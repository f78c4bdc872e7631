// The palettes of an image and of its frames, made on demand from the colour tables.
#include "gif/GIFDefaults.h"
#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "reduce/FixedPalettes.h"

namespace quillon {

namespace {

// Sets a flag for the lifetime of the guard, also when the guarded work fails.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring its earlier value, so guards on one flag must not nest;
    // the users here test the flag first.
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

// A missing palette equals nothing, not even another missing one.
bool SameColours(const Palette* a, const Palette* b) { return a && b && a->Entries() == b->Entries(); }

}  // namespace

bool UsesWebPalette(std::uint16_t drawFlags, bool palettedDisplay) {
    // With Dither and AutoDither both set, the display decides; Dither alone means yes on any
    // display, and without Dither the answer is no.
    return (drawFlags & drawflag::Dither) && (!(drawFlags & drawflag::AutoDither) || palettedDisplay);
}

bool TGIFImage::UseWebPalette() const { return UsesWebPalette(DrawFlags, PalettedDisplay); }

const Palette* TGIFImage::GetPalette() {
    // A second entry means the search has come back to its start without finding a colour table.
    if (InGetPalette) throw GIFException(gifmsg::NoColorTable);
    const FlagGuard guard(InGetPalette);
    if (CachedBitmap && CachedBitmap->GetPalette()) return CachedBitmap->GetPalette();
    return ColourTablePalette();
}

const Palette* TGIFImage::ColourTablePalette() {
    if (PaletteHandle) return PaletteHandle.get();
    if (UseWebPalette()) {
        PaletteHandle = MakeWebPalette();
        return PaletteHandle.get();
    }
    if (Header.GlobalColorMap.ColorCount() > 0) {
        PaletteHandle = Header.GlobalColorMap.MakePalette();
        return PaletteHandle.get();
    }
    // Not kept in PaletteHandle, because this palette belongs to the frame or its bitmap.
    return Frames.Count() > 0 ? Frames.Frame(0)->FramePalette() : nullptr;
}

void TGIFImage::SetPalette(std::unique_ptr<Palette> palette) {
    // Two owners never hold the same palette, so this matches only when both are null.
    if (palette == PaletteHandle) return;
    if (CachedBitmap && !SameColours(CachedBitmap->GetPalette(), palette.get())) {
        DropCachedBitmap();
        PaletteIsModified = true;
        // Stored before the report, so an OnChange handler already sees the new palette.
        PaletteHandle = std::move(palette);
        ReportChange(this);
        return;
    }
    PaletteHandle = std::move(palette);
}

const Palette* TGIFSubImage::FramePalette() {
    if (FrameBitmap && FrameBitmap->GetPalette()) return FrameBitmap->GetPalette();
    if (PaletteHandle) return PaletteHandle.get();
    if (OwnerImage && OwnerImage->UseWebPalette()) {
        PaletteHandle = MakeWebPalette();
    } else if (LocalColorMap.ColorCount() > 0) {
        PaletteHandle = LocalColorMap.MakePalette();
    } else if (OwnerImage) {
        // Not GetPalette: a cached rendering of frame 0 carries frame 0's own colours.
        if (OwnerImage->InGetPalette) throw GIFException(gifmsg::NoColorTable);
        // The flag breaks a loop: with no global table, ColourTablePalette asks frame 0 for its
        // palette, and if that frame has no local table either, it lands here again and throws.
        const FlagGuard guard(OwnerImage->InGetPalette);
        // Borrowed from the image or frame 0, so it is not stored as this frame's own.
        return OwnerImage->ColourTablePalette();
    } else {
        throw GIFException(gifmsg::NoColorTable);
    }
    return PaletteHandle.get();
}

void TGIFSubImage::SetFramePalette(std::unique_ptr<Palette> palette) {
    if (palette == PaletteHandle) return;
    PaletteHandle = std::move(palette);
    // Compares with PaletteHandle because palette was emptied by the move. A bitmap in the same
    // colours is kept and nothing is reported.
    if (FrameBitmap && !SameColours(FrameBitmap->GetPalette(), PaletteHandle.get())) {
        FreeBitmap();
        if (OwnerImage) {
            OwnerImage->PaletteIsModified = true;
            OwnerImage->ReportChange(this);
        }
    }
}

}  // namespace quillon
