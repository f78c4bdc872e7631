#pragma once
// The header: signature, logical screen descriptor and global colour table.

#include <array>
#include <cstdint>
#include <memory>

#include "gif/ColorMap.h"
#include "gif/GIFItem.h"

namespace quillon {

class TGIFHeader final : public TGIFItem {
public:
    explicit TGIFHeader(TGIFImage* ownerImage);

    void Assign(const Persistent& source) override;
    GIFVersion NeededVersion() const override;
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFHeader"; }

    void Clear();
    // Recomputes the packed byte from the colour maps, just before writing.
    void UpdateScreenFlags();

    std::uint16_t Width() const { return GetWord(&ScreenDescriptor[0]); }
    std::uint16_t Height() const { return GetWord(&ScreenDescriptor[2]); }
    void SetWidth(std::uint16_t value) { PutWord(&ScreenDescriptor[0], value); }
    void SetHeight(std::uint16_t value) { PutWord(&ScreenDescriptor[2], value); }
    std::uint8_t Packed() const { return ScreenDescriptor[4]; }
    std::uint8_t BackgroundIndex() const { return ScreenDescriptor[5]; }
    std::uint8_t AspectRatio() const { return ScreenDescriptor[6]; }

    // Width, height, packed flags, background colour index, pixel aspect ratio, in file layout.
    std::array<std::uint8_t, 7> ScreenDescriptor{};
    TGIFGlobalColorMap GlobalColorMap{this};
};

}  // namespace quillon
