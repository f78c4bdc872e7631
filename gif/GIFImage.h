#pragma once
// The whole GIF image: header, frames and the settings that steer conversion and saving.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFHeader.h"
#include "gif/GIFItem.h"
#include "gif/GIFList.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Canvas.h"
#include "platform/image/Clipboard.h"
#include "platform/image/Graphic.h"
#include "platform/core/Notifications.h"
#include "platform/image/Palette.h"

namespace quillon {

// Whether frames drawn with these DrawFlags render in the 216-colour web palette on a display of
// the given kind: drawflag::Dither, and drawflag::AutoDither clear or a paletted display.
bool UsesWebPalette(std::uint16_t drawFlags, bool palettedDisplay);

class TGIFSubImage;

class TGIFImage : public Graphic {
public:
    TGIFImage();
    ~TGIFImage() override;

    // Copying from bitmaps, frames and other images (colour reduction happens here).
    void Assign(const Persistent& source) override;
    // Assign from a bitmap that is used up meanwhile: a reduced picture gives back the memory of
    // its rows as their indices are made, so that a large one is not held beside them. The bitmap
    // is left with its size and no content worth reading.
    void AssignUsingUp(Bitmap& bitmap);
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
    // The image changed (sender tells where): the cached rendering goes and OnChange is told.
    void ReportChange(const Object* sender);
    void ReportProgress(const Object* sender, ProgressStage stage, int percent, bool redraw,
                        const std::string& message) const;

    // --- drawing ---------------------------------------------------------------------------------
    // Paints frame 0 into rect of the canvas, scaled from the logical screen (or tiled with
    // drawflag::Tile) and through its transparency mask (drawflag::Transparent), so that
    // transparent pixels keep the canvas. Several frames are played by a FrameSequencer instead.
    // Nothing happens for an image without frames or when called from inside a Draw.
    void Draw(Canvas& canvas, const Rect& rect);
    // The palette of the whole image, owned by the image: the same handle until the colours
    // change. Fails with "No global or local color table defined" when there is no colour table.
    const Palette* GetPalette();
    // Takes the palette as the image's; a cached rendering in other colours is dropped.
    void SetPalette(std::unique_ptr<Palette> palette);
    // The logical screen with frame 0 drawn on it unstretched and opaque, kept until the image
    // changes; null for an image without frames.
    Bitmap* RenderedBitmap();
    void DropCachedBitmap();
    // Frames render in the 216-colour web palette: UsesWebPalette of its DrawFlags on this
    // process's display.
    bool UseWebPalette() const;

    // --- clipboard -------------------------------------------------------------------------------
    // What the image puts on a clipboard: its GIF stream under the format "GIF Image", and its
    // rendered bitmap with the palette for programs that only take bitmaps. Nothing for an empty image.
    void SaveToClipboardFormat(ClipboardData& data);
    // Reads "GIF Image" data as a GIF stream and "Bitmap" data (a bitmap file) by assignment from
    // the bitmap; any other format, or no data, fails with "Unsupported clipboard format".
    void LoadFromClipboardFormat(const ClipboardData& data);

private:
    friend class TGIFSubImage;
    // The palette made from the colour tables (steps after the cached rendering's palette).
    const Palette* ColourTablePalette();

public:
    // Declared before the frames and the header, whose colour maps drop it as they go.
    std::unique_ptr<Palette> PaletteHandle;  // made on demand from the colour maps
    std::unique_ptr<Bitmap> CachedBitmap;     // made on demand by RenderedBitmap
    // The colours changed since frames were last rendered: the next rendering asks for a redraw.
    bool PaletteIsModified = false;
    bool InDraw = false;
    bool InGetPalette = false;
    TGIFImageList Frames{this};
    TGIFHeader Header{this};
    std::uint16_t DrawFlags;
    std::uint8_t ReductionMethod;
    std::int32_t ReductionBitCount;
    std::uint8_t DitherKind;
    // Colours that a bitmap assigned to the image keeps exactly where the reduction method builds
    // its table from the bitmap (see MakeReductionPalette): those its picture was drawn in.
    std::vector<PaletteEntry> ExactColors;
    std::uint8_t CompressionMethod;
    // Above 0, LZW codes may stand for pixels near the colours they match (LossyLZWEncoder).
    std::int32_t LossStep = 0;
    quillon::WarningHandler WarningHandler;
    std::uint32_t BackgroundFill;
    // The most pixel bytes this image's frames may hold while they are read from a stream.
    std::uint64_t PixelMemoryLimit;
};

}  // namespace quillon
