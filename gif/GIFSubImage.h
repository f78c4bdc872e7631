#pragma once
// One frame: its extensions, image descriptor, local colour table and pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gif/ColorMap.h"
#include "gif/GIFItem.h"
#include "gif/GIFList.h"
#include "platform/Bitmap.h"
#include "platform/Notifications.h"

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
    void SetBounds(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height);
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
    void AllocatePixels();
    void FreePixels();

    TGIFColorMap& ActiveColorMap();
    bool IsInterlaced() const { return (Descriptor[9] & 0x40) != 0; }
    void SetInterlaced(bool value);
    int FrameBitDepth() const { return LocalColorMap.BitDepth(); }
    int ResolutionBits() const { return FrameBitDepth() - 1; }
    void UpdateDescriptorFlags();
    // The local map's contents changed: palettes made from the old ones are stale.
    void PaletteChanged();

    std::unique_ptr<Palette> PaletteHandle;  // made on demand from the active map
    bool MaskStale = true;
    std::unique_ptr<std::uint8_t[]> PixelData;  // Width x Height indices, top row first
    std::size_t PixelDataSize = 0;
    TGIFLocalColorMap LocalColorMap{this};
    // Separator 0x2C, left, top, width, height, packed flags, in file layout.
    std::array<std::uint8_t, 10> Descriptor{0x2C};
    TGIFExtensionList ExtensionList;
    bool HasTransparency = false;
    TGIFGraphicControlExtension* ControlExtension = nullptr;  // lives in ExtensionList
    // The indexed bitmap the frame was assigned from (or reduced to), or its rendering; drawing uses it.
    std::unique_ptr<Bitmap> FrameBitmap;
};

}  // namespace quillon
