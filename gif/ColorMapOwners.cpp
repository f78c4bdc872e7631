// What the two kinds of colour map do with the frames that use them.
#include <vector>

#include "gif/ColorMap.h"
#include "gif/GIFExtension.h"
#include "gif/GIFHeader.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

namespace {

// Adds to the counts already in pairs, so several frames can be totalled; the caller resets the
// table first. Pixel values from colorCount up are tallied but dropped: with 4 colours, a pixel of
// 9 raises counts[9], which the last loop does not reach.
void CountFrame(const TGIFSubImage& frame, int colorCount, TUsageTable& pairs) {
    if (!frame.PixelData) return;
    // Count into a full table so that values beyond the map need no test per pixel.
    std::int32_t counts[MaxColors] = {};
    const std::uint8_t* pixel = frame.PixelData.get();
    const std::uint8_t* end = pixel + frame.PixelDataSize;
    for (; pixel != end; ++pixel) ++counts[*pixel];
    for (int i = 0; i < colorCount; ++i) pairs[static_cast<std::size_t>(i)].Count += counts[i];
}

// Pixel values are not checked against the colour count, so map needs an entry for all 256 values.
void RemapFrame(TGIFSubImage& frame, const TIndexMap& map) {
    if (frame.PixelData) {
        std::uint8_t* pixel = frame.PixelData.get();
        std::uint8_t* end = pixel + frame.PixelDataSize;
        for (; pixel != end; ++pixel) *pixel = map[*pixel];
    }
    // The transparent index must move with the pixels: if map[3] is 0, pixels of 3 become 0, and
    // an index left at 3 would no longer match them.
    if (frame.HasTransparency && frame.ControlExtension)
        frame.ControlExtension->SetTransparentIndex(map[frame.ControlExtension->TransparentIndex()]);
}

// Index starts as the entry's own position, which ties a pair to its colour even once pairs are
// moved. Entries from colorCount on are left as they were.
void ResetPairs(TUsageTable& pairs, int colorCount) {
    for (int i = 0; i < colorCount; ++i) pairs[static_cast<std::size_t>(i)] = {0, i};
}

}  // namespace

// This has to happen here, because NotifyChanged is pure virtual in the base class and this
// override is out of reach once the base destructor runs. The header and its image must still be
// alive.
TGIFGlobalColorMap::~TGIFGlobalColorMap() {
    Clear();
    NotifyChanged();
}

TGIFImage* TGIFGlobalColorMap::Image() const { return OwnerHeader ? OwnerHeader->OwnerImage : nullptr; }

void TGIFGlobalColorMap::ReportWarning(std::uint8_t severity, const std::string& message) const {
    if (TGIFImage* image = Image()) image->DispatchWarning(this, severity, message);
}

void TGIFGlobalColorMap::CountUse(TUsageTable& pairs) const {
    ResetPairs(pairs, ColorCount());
    TGIFImage* image = Image();
    if (!image) return;
    for (int i = 0; i < image->Frames.Count(); ++i) {
        TGIFSubImage* frame = image->Frames.Frame(i);
        // Compared by address, so a frame whose active map is another object is left out even if
        // the colours are equal.
        if (&frame->ActiveColorMap() == this) CountFrame(*frame, ColorCount(), pairs);
    }
}

void TGIFGlobalColorMap::RemapPixels(const TIndexMap& map) {
    TGIFImage* image = Image();
    if (!image) return;
    for (int i = 0; i < image->Frames.Count(); ++i) {
        TGIFSubImage* frame = image->Frames.Frame(i);
        // The same test as in CountUse, so the frames renumbered are the ones that were counted.
        if (&frame->ActiveColorMap() == this) RemapFrame(*frame, map);
    }
}

bool TGIFGlobalColorMap::SortByUse() {
    const TGIFImage* image = Image();
    // Without frames there is no use to sort by, and the order stays as it is.
    if (!image || image->Frames.Count() == 0) return false;
    return ReorderByUse();
}

void TGIFGlobalColorMap::NotifyChanged() {
    if (TGIFImage* image = Image()) image->PaletteModified();
}

// Clears before notifying, so the frame hears of the change when the colours are already gone;
// OwnerFrame must outlive this map or be null.
TGIFLocalColorMap::~TGIFLocalColorMap() {
    Clear();
    NotifyChanged();
}

void TGIFLocalColorMap::ReportWarning(std::uint8_t severity, const std::string& message) const {
    if (OwnerFrame && OwnerFrame->OwnerImage) OwnerFrame->OwnerImage->DispatchWarning(this, severity, message);
}

void TGIFLocalColorMap::CountUse(TUsageTable& pairs) const {
    ResetPairs(pairs, ColorCount());
    if (OwnerFrame) CountFrame(*OwnerFrame, ColorCount(), pairs);
}

void TGIFLocalColorMap::RemapPixels(const TIndexMap& map) {
    if (OwnerFrame) RemapFrame(*OwnerFrame, map);
}

// No owner is asked for here: with a null OwnerFrame, CountUse leaves the counts at 0 and
// RemapPixels does nothing.
bool TGIFLocalColorMap::SortByUse() { return ReorderByUse(); }

void TGIFLocalColorMap::NotifyChanged() {
    if (OwnerFrame) OwnerFrame->PaletteChanged();
}

}  // namespace quillon
