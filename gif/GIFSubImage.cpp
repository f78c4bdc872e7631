/*
 * Keeps a GIF frame's geometry, pixel buffer and choice of colour map in step with each other.
 * Position and size live only in the Descriptor bytes, so SetBounds writes them before
 * AllocatePixels reads the size back. A size change drops the rendered bitmap and the mask along
 * with the old pixels, while a mere move keeps them. RowPointer creates missing pixels through
 * EnsurePixels, whereas PixelAt throws when there are none.
 */
#include "gif/GIFSubImage.h"

#include <algorithm>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"

namespace quillon {

TGIFSubImage::TGIFSubImage(TGIFImage* ownerImage) : TGIFItem(ownerImage), ExtensionList(ownerImage) {}

TGIFSubImage::~TGIFSubImage() {
    // The extensions go first: a graphic control extension clears fields of this frame on its way out.
    ExtensionList.Clear();
}

void TGIFSubImage::Clear() {
    ExtensionList.Clear();
    LocalColorMap.Clear();
    FreePixels();
    // Both setters go through SetBounds, so the first zero already leaves the frame without
    // pixels; left and top keep their values.
    SetHeight(0);
    SetWidth(0);
    HasTransparency = false;
    ControlExtension = nullptr;
    FreeBitmap();
    FreeMask();
}

bool TGIFSubImage::IsEmpty() const { return !PixelData || PixelDataSize == 0 || Width() == 0 || Height() == 0; }

GIFVersion TGIFSubImage::NeededVersion() const {
    if (LocalColorMap.Sorted() || ExtensionList.Count() > 0) return Version89a;
    return Version87a;
}

void TGIFSubImage::SetBounds(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                             bool zeroed) {
    // Compared before the descriptor is overwritten; 10 x 20 becoming 20 x 10 counts as a change
    // although both hold 200 pixels.
    const bool sizeChanged = width != Width() || height != Height();
    PutWord(&Descriptor[1], left);
    PutWord(&Descriptor[3], top);
    PutWord(&Descriptor[5], width);
    PutWord(&Descriptor[7], height);
    if (sizeChanged) {
        FreeBitmap();
        FreeMask();
        AllocatePixels(zeroed);
    }
    if (!OwnerImage) return;

    // Grow the logical screen to hold the frame; only a screen that already had a size complains.
    TGIFHeader& header = OwnerImage->Header;
    bool warned = false;
    const int right = left + width, bottom = top + height;
    if (header.Width() < right) {
        if (header.Width() > 0) {
            ReportWarning(WarningSeverity, gifmsg::ImageWidthTooSmall);
            warned = true;
        }
        // Clamped because the cast keeps only 16 bits: left 65000 plus width 1000 is 66000, stored
        // as 65535 instead of wrapping to 464.
        header.SetWidth(static_cast<std::uint16_t>(std::min(right, 0xFFFF)));
    }
    if (header.Height() < bottom) {
        if (header.Height() > 0) {
            ReportWarning(WarningSeverity, gifmsg::ImageHeightTooSmall);
            warned = true;
        }
        header.SetHeight(static_cast<std::uint16_t>(std::min(bottom, 0xFFFF)));
    }
    if (warned) ReportWarning(WarningSeverity, gifmsg::ImageExceedsScreen);
}

Rect TGIFSubImage::FrameRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }

std::uint8_t TGIFSubImage::PixelAt(int x, int y) const {
    if (x < 0 || x >= Width() || y < 0 || y >= Height() || !PixelData)
        throw GIFException(gifmsg::InvalidPixelCoordinates);
    return PixelData[static_cast<std::size_t>(y) * Width() + static_cast<std::size_t>(x)];
}

std::uint8_t* TGIFSubImage::RowPointer(int y) {
    EnsurePixels();
    if (y < 0 || y >= Height()) throw GIFException(gifmsg::InvalidPixelCoordinates);
    return PixelData.get() + static_cast<std::size_t>(y) * Width();
}

void TGIFSubImage::EnsurePixels() {
    if (!PixelData) AllocatePixels();
    // A frame of zero width or height gets no buffer from AllocatePixels, so it ends here.
    if (PixelDataSize == 0) throw GIFException(gifmsg::ImageIsEmpty);
}

void TGIFSubImage::AllocatePixels(bool zeroed) {
    // Freed first, so that a zero size leaves a null buffer and a size of 0.
    FreePixels();
    const std::size_t size = static_cast<std::size_t>(Width()) * Height();
    if (size == 0) return;
    PixelData = zeroed ? std::make_unique<std::uint8_t[]>(size) : std::make_unique_for_overwrite<std::uint8_t[]>(size);
    PixelDataSize = size;
}

void TGIFSubImage::FreePixels() {
    PixelData.reset();
    PixelDataSize = 0;
}

TGIFColorMap& TGIFSubImage::ActiveColorMap() {
    if (LocalColorMap.ColorCount() > 0) return LocalColorMap;
    if (OwnerImage && OwnerImage->Header.GlobalColorMap.ColorCount() > 0) return OwnerImage->Header.GlobalColorMap;
    // With no colours in either map the empty local one is returned, so callers must cope with a
    // ColorCount of 0.
    return LocalColorMap;
}

void TGIFSubImage::SetInterlaced(bool value) {
    // Only the flag bit changes; the rows in PixelData are not reordered.
    Descriptor[9] = static_cast<std::uint8_t>(value ? Descriptor[9] | 0x40 : Descriptor[9] & ~0x40);
}

void TGIFSubImage::PaletteChanged() {
    PaletteHandle.reset();
    if (OwnerImage) OwnerImage->PaletteModified();
}

}  // namespace quillon
