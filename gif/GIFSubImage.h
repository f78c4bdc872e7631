#pragma once
// One frame: its extensions, image descriptor, local colour table and pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gif/ColorMap.h"
#include "gif/GIFItem.h"
#include "gif/GIFList.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Canvas.h"
#include "platform/core/Notifications.h"

namespace quillon {

class TGIFGraphicControlExtension;

class TGIFSubImage final : public TGIFItem {
public:
    explicit TGIFSubImage(TGIFImage* ownerImage);
    ~TGIFSubImage() override;

    void Assign(const Persistent& source) override;
    GIFVersion NeededVersion() const override;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFSubImage"; }

    void Clear();
    bool IsEmpty() const;
    // Places the frame; a new size reallocates the pixels (all zero) and may grow the logical screen.
    // A change of size makes new pixels, all 0, or left as they come (zeroed false) for a caller
    // that writes every one.
    void SetBounds(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height, bool zeroed = true);
    std::uint16_t Left() const { return GetWord(&Descriptor[1]); }
    std::uint16_t Top() const { return GetWord(&Descriptor[3]); }
    std::uint16_t Width() const { return GetWord(&Descriptor[5]); }
    std::uint16_t Height() const { return GetWord(&Descriptor[7]); }
    void SetLeft(std::uint16_t value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(std::uint16_t value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(std::uint16_t value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(std::uint16_t value) { SetBounds(Left(), Top(), Width(), value); }
    Rect FrameRect() const;

    std::uint8_t PixelAt(int x, int y) const;
    std::uint8_t* RowPointer(int y);
    void EnsurePixels();
    // Width x Height new pixels, all 0 unless zeroed is false: for a caller that writes every
    // one, so that a large frame's memory is not written twice.
    void AllocatePixels(bool zeroed = true);
    void FreePixels();

    TGIFColorMap& ActiveColorMap();
    bool IsInterlaced() const { return (Descriptor[9] & 0x40) != 0; }
    void SetInterlaced(bool value);
    int FrameBitDepth() const { return LocalColorMap.BitDepth(); }
    int ResolutionBits() const { return FrameBitDepth() - 1; }
    void UpdateDescriptorFlags();
    // The local map's contents changed: palettes made from the old ones are stale.
    void PaletteChanged();

    // --- drawing ---------------------------------------------------------------------------------
    // The frame as an 8-bit bitmap in FramePalette, rendered from the pixels on first use (and
    // the transparency mask with it) and kept; null for an empty frame.
    Bitmap* GetFrameBitmap();
    // Renders the frame again when its mask is stale; true when the frame has a mask.
    bool EnsureMask();
    // Draws the frame at its place on the logical screen mapped into rect: scaled, or with tile
    // unscaled copies repeating every screen width and height; with transparent, pixels of the
    // transparent index keep the canvas.
    void DrawFrame(Canvas& canvas, const Rect& rect, bool tile, bool transparent);
    // The frame bitmap's palette, else the frame's own made from the local map (the web palette
    // when the image uses it), else the image's. Owned by the frame or the image.
    const Palette* FramePalette();
    // Takes the palette as the frame's; the rendered bitmap goes with the old one.
    void SetFramePalette(std::unique_ptr<Palette> palette);
    void FreeBitmap();
    // Drops the mask and marks it stale.
    void FreeMask();

    std::unique_ptr<Palette> PaletteHandle;  // made on demand from the active map
    bool MaskStale = true;
    std::unique_ptr<std::uint8_t[]> PixelData;  // Width x Height indices, top row first
    std::size_t PixelDataSize = 0;
    TGIFLocalColorMap LocalColorMap{this};
    // Separator 0x2C, left, top, width, height, packed flags, in file layout.
    std::array<std::uint8_t, 10> Descriptor{0x2C};
    TGIFExtensionList ExtensionList;
    bool HasTransparency = false;
    // Coded with the fewest bits per code that its own pixel indices need instead of the depth of
    // the global table it uses: the small frames of an animation use few of the table's colours.
    bool ShortestCodes = false;
    TGIFGraphicControlExtension* ControlExtension = nullptr;  // lives in ExtensionList
    // The indexed bitmap the frame was assigned from (or reduced to), or its rendering; drawing uses it.
    std::unique_ptr<Bitmap> FrameBitmap;
    // 1-bit bitmap of the frame's size, a set bit for each pixel of the transparent index; none
    // when no pixel is transparent.
    std::unique_ptr<Bitmap> MaskHandle;
};

}  // namespace quillon
