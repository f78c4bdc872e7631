/*
 * Composes the frames of an animated GIF one by one on a canvas of the logical screen's size.
 * Advance picks the next index and counts passes, then undoes the last frame as its disposal asks,
 * and only then draws the new one. The index and disposal code kept by ComposeFrame are what the
 * following DisposeLastFrame works from.
 */
#include "gif/FrameSequencer.h"

#include <algorithm>

#include "gif/GIFDefaults.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

namespace {

// Disposal methods of the graphic control extension (GIF89a section 23); 4 to 7 act as 0.
constexpr std::uint8_t RestoreToBackground = 2;
constexpr std::uint8_t RestoreToPrevious = 3;

const TGIFAppExtNSLoop* FindLoopExtension(const TGIFImage& image) {
    for (int i = 0; i < image.Frames.Count(); ++i) {
        const TGIFExtensionList& extensions = image.Frames.Frame(i)->ExtensionList;
        for (int e = 0; e < extensions.Count(); ++e)
            if (const auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(extensions.Extension(e))) return loop;
    }
    return nullptr;
}

}  // namespace

int PlayedDelayMilliseconds(std::uint16_t delayHundredths) {
    // A delay of 0 or 1 gives 100 ms, 2 gives 20 ms.
    return 10 * (delayHundredths <= 1 ? 10 : delayHundredths);
}

// passesAllowed_ is worked out once, from image_ set just before it, so later changes to the loop
// flags do not affect this player.
FrameSequencer::FrameSequencer(TGIFImage& image)
    : image_(image),
      passesAllowed_(PassesAllowed()),
      background_(image.BackgroundFill == NoColor ? 0u : Opaque(image.BackgroundFill)),
      screen_(image.GetWidth(), image.GetHeight(), CanvasLayout::Rgba32) {
    Rewind();
}

int FrameSequencer::PassesAllowed() const {
    if (!(image_.DrawFlags & drawflag::Loop)) return 1;
    if (image_.DrawFlags & drawflag::LoopForever) return EndlessPasses;
    const TGIFAppExtNSLoop* loop = FindLoopExtension(image_);
    if (!loop) return 1;
    // The count holds the repeats after the first pass: 2 gives 3 passes, so with 4 frames the
    // 13th Advance returns false.
    return loop->LoopCount == 0 ? EndlessPasses : loop->LoopCount + 1;
}

void FrameSequencer::Rewind() {
    screen_.FillRect(screen_.Bounds(), background_);
    frameIndex_ = -1;
    delayMilliseconds_ = 0;
    passesStarted_ = 0;
    lastDisposal_ = 0;
}

bool FrameSequencer::Advance() {
    const int count = image_.Frames.Count();
    if (count == 0) return false;
    int next = frameIndex_ + 1;
    if (next >= count || passesStarted_ == 0) {
        if (passesAllowed_ != EndlessPasses && passesStarted_ >= passesAllowed_) return false;
        ++passesStarted_;
        next = 0;
    }
    // Clearing wipes the whole screen, so the last frame's own disposal is not needed.
    if (next == 0 && (image_.DrawFlags & drawflag::ClearOnLoop)) {
        screen_.FillRect(screen_.Bounds(), background_);
    } else {
        DisposeLastFrame();
    }
    ComposeFrame(next);
    return true;
}

void FrameSequencer::ComposeUpTo(int index) {
    Rewind();
    // A negative index or an image without frames composes nothing and leaves the empty screen.
    const int last = std::min(index, image_.Frames.Count() - 1);
    for (int i = 0; i <= last; ++i) Advance();
}

void FrameSequencer::DisposeLastFrame() {
    if (frameIndex_ < 0) return;
    const Rect area = image_.Frames.Frame(frameIndex_)->FrameRect();
    if (lastDisposal_ == RestoreToBackground) {
        screen_.FillRect(area, background_);
    } else if (lastDisposal_ == RestoreToPrevious && previous_) {
        screen_.CopyRect(area, *previous_);
    }
}

void FrameSequencer::ComposeFrame(int index) {
    TGIFSubImage& frame = *image_.Frames.Frame(index);
    const TGIFGraphicControlExtension* control = frame.ControlExtension;
    lastDisposal_ = control ? control->DisposalCode() : 0;
    if (lastDisposal_ == RestoreToPrevious) {
        if (!previous_) previous_ = std::make_unique<Canvas>(screen_.Width(), screen_.Height(), CanvasLayout::Rgba32);
        // Saved before drawing and only within the frame's rectangle, the same area
        // DisposeLastFrame copies back; the rest of previous_ may be stale.
        previous_->CopyRect(frame.FrameRect(), screen_);
    }
    // The target is as large as the logical screen, so DrawFrame places the frame unscaled.
    frame.DrawFrame(screen_, screen_.Bounds(), false, image_.DrawFlags & drawflag::Transparent);
    frameIndex_ = index;
    delayMilliseconds_ = PlayedDelayMilliseconds(control ? control->FrameDelay() : 0);
}

}  // namespace quillon
