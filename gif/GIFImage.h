#pragma once
// The whole GIF image: header, frames and the settings that steer conversion and saving.

#include <cstdint>
#include <memory>
#include <string>

#include "gif/GIFHeader.h"
#include "gif/GIFItem.h"
#include "gif/GIFList.h"
#include "platform/Graphic.h"
#include "platform/Notifications.h"
#include "platform/Palette.h"

namespace quillon {

class TGIFSubImage;

class TGIFImage : public Graphic {
public:
    TGIFImage();
    ~TGIFImage() override;

    // Copying from bitmaps, frames and other images (colour reduction happens here).
    void Assign(const Persistent& source) override;
    bool GetEmpty() const override { return Frames.Count() == 0; }
    int GetWidth() const override { return Header.Width(); }
    int GetHeight() const override { return Header.Height(); }
    // Fails with "Image width too small for contained frames" when a frame would stick out.
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    void LoadFromStream(Stream& stream) override;
    void SaveToStream(Stream& stream) override;
    std::string ClassName() const override { return "TGIFImage"; }

    // Calls WarningHandler when one is assigned.
    virtual void DispatchWarning(const Object* sender, std::uint8_t severity, const std::string& message) const;

    void Clear();
    // A frame is added itself; any other graphic becomes a new frame assigned from it.
    // Anything else fails with "Object type not supported for operation".
    int AddFrame(std::unique_ptr<TGIFSubImage> frame);
    int AddFrame(const Persistent& source);
    GIFVersion RequiredVersion() const;
    int ImageBitDepth() const;
    int ScreenResolutionBits() const;
    // A colour table changed: the image's palette is stale.
    void PaletteModified();
    void ReportProgress(const Object* sender, ProgressStage stage, int percent, bool redraw,
                        const std::string& message) const;

    // Declared before the frames and the header, whose colour maps drop it as they go.
    std::unique_ptr<Palette> PaletteHandle;  // made on demand from the colour maps
    bool InDraw = false;
    bool InGetPalette = false;
    TGIFImageList Frames{this};
    TGIFHeader Header{this};
    std::uint16_t DrawFlags;
    std::uint8_t ReductionMethod;
    std::int32_t ReductionBitCount;
    std::uint8_t DitherKind;
    std::uint8_t CompressionMethod;
    quillon::WarningHandler WarningHandler;
    std::uint8_t PainterPriority;
    std::int32_t SpeedPercent;
    std::uint32_t BackgroundFill;
};

}  // namespace quillon
