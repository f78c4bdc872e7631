/*
 * Keeps an image's header, frames and derived renderings in step. Size changes and added frames
 * end in ReportChange, which drops the cached bitmap before OnChange runs, while PaletteModified
 * only marks the colours stale. Version and bit depth are not stored but worked out from the
 * frames and colour maps when asked for.
 */
#include "gif/GIFImage.h"

#include <algorithm>

#include "gif/GIFDefaults.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "reduce/GIFException.h"

namespace quillon {

TGIFImage::TGIFImage()
    : DrawFlags(DefaultDrawFlags),
      ReductionMethod(DefaultReductionMethod),
      ReductionBitCount(DefaultReductionBitCount),
      DitherKind(DefaultDitherKind),
      CompressionMethod(DefaultCompressionMethod),
      BackgroundFill(DefaultBackgroundFill),
      PixelMemoryLimit(DefaultPixelMemoryLimit) {
    Clear();
}

TGIFImage::~TGIFImage() {
    // Frames first: their colour maps tell this image about their departure.
    Frames.Clear();
}

// Does not call ReportChange, so OnChange hears nothing of the emptying.
void TGIFImage::Clear() {
    DropCachedBitmap();
    Frames.Clear();
    Header.GlobalColorMap.Clear();
    Header.SetWidth(0);
    Header.SetHeight(0);
    Header.UpdateScreenFlags();
    PaletteHandle.reset();
}

void TGIFImage::DispatchWarning(const Object* sender, std::uint8_t severity, const std::string& message) const {
    if (WarningHandler) WarningHandler(sender, severity, message);
}

namespace {

// Fails with message, changing nothing, when a frame's far edge (by edgeOf) passes value.
template <typename EdgeOf>
void RequireFramesWithin(const TGIFImageList& frames, int value, EdgeOf edgeOf, const char* message) {
    // A frame may touch the edge: with left 10 and width 50 its far edge is 60, so 60 is accepted
    // and 59 throws.
    for (int i = 0; i < frames.Count(); ++i)
        if (edgeOf(*frames.Frame(i)) > value) throw GIFException(message);
}

}  // namespace

void TGIFImage::SetWidth(int value) {
    RequireFramesWithin(Frames, value, [](const TGIFSubImage& f) { return f.Left() + f.Width(); },
                        gifmsg::ImageWidthTooSmall);
    if (value == Header.Width()) return;
    Header.SetWidth(static_cast<std::uint16_t>(value));
    ReportChange(this);
}

void TGIFImage::SetHeight(int value) {
    RequireFramesWithin(Frames, value, [](const TGIFSubImage& f) { return f.Top() + f.Height(); },
                        gifmsg::ImageHeightTooSmall);
    if (value == Header.Height()) return;
    Header.SetHeight(static_cast<std::uint16_t>(value));
    ReportChange(this);
}

int TGIFImage::AddFrame(std::unique_ptr<TGIFSubImage> frame) {
    const int index = Frames.Add(std::move(frame));
    ReportChange(this);
    return index;
}

int TGIFImage::AddFrame(const Persistent& source) {
    // Checked before a frame is made, so a refused source leaves the list untouched and sends no
    // change report.
    if (!dynamic_cast<const Graphic*>(&source)) throw GIFException(gifmsg::ObjectTypeNotSupported);
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->Assign(source);  // a failed assignment frees the frame again
    return AddFrame(std::move(frame));
}

GIFVersion TGIFImage::RequiredVersion() const {
    // The enum values rise with the version, so max picks the newest one needed and 89a ends the
    // search. Without frames the result stays VersionUnknown.
    GIFVersion version = VersionUnknown;
    for (int i = 0; i < Frames.Count() && version != Version89a; ++i)
        version = std::max(version, Frames.Frame(i)->NeededVersion());
    return version;
}

int TGIFImage::ImageBitDepth() const {
    int depth = Header.GlobalColorMap.BitDepth();
    for (int i = 0; i < Frames.Count(); ++i) depth = std::max(depth, Frames.Frame(i)->LocalColorMap.BitDepth());
    return depth;
}

// A GIF screen descriptor stores its colour resolution as bits minus one: depth 8 gives 7.
int TGIFImage::ScreenResolutionBits() const { return ImageBitDepth() - 1; }

void TGIFImage::PaletteModified() {
    PaletteHandle.reset();
    PaletteIsModified = true;
}

void TGIFImage::ReportChange(const Object* sender) {
    // Dropped before the handler runs, so a handler that redraws gets a new rendering.
    DropCachedBitmap();
    if (OnChange) OnChange(sender);
}

void TGIFImage::ReportProgress(const Object* sender, ProgressStage stage, int percent, bool redraw,
                               const std::string& message) const {
    Progress(sender, stage, percent, redraw, Rect{}, message);
}

}  // namespace quillon
