#pragma once
// Plays an image with several frames: composes frame after frame on the logical screen with the
// disposal methods of the graphic control extensions, and tells how long each composed frame
// stays. No threads and no timers: the caller asks for the next frame when the delay has passed.
//
//   FrameSequencer player(image);
//   while (player.Advance()) { show(player.Screen()); wait(player.DelayMilliseconds()); }
//
// The screen starts transparent (alpha 0), as does an area restored to the background, unless the
// image's BackgroundFill is a colour, which is then used opaque. A frame that is drawn through
// its mask (drawflag::Transparent) leaves the screen alone where it is transparent.
// The image must outlive the sequencer and stay unchanged while it plays.

#include <cstdint>
#include <memory>

#include "platform/image/Canvas.h"

namespace quillon {

class TGIFImage;

// Milliseconds a frame of the given delay (hundredths of a second, from its graphic control
// extension) stays on screen; 0 and 1 hundredths play as 10, as browsers do.
int PlayedDelayMilliseconds(std::uint16_t delayHundredths);

class FrameSequencer {
public:
    // The image is not owned.
    explicit FrameSequencer(TGIFImage& image);

    // Composes the next frame onto the screen; false, leaving the screen as it is, once the
    // animation has ended. Frames without an image (only extensions) are passed over. A pass over the frames is repeated per the looping extension's count
    // (0: without end; n: n more passes), or without end under drawflag::LoopForever; only one
    // pass is played when drawflag::Loop is clear or the image has no looping extension.
    bool Advance();
    // Starts again from an empty screen before frame 0.
    void Rewind();
    // Rewinds and composes frames 0 to index (clamped to the last frame) in one pass.
    void ComposeUpTo(int index);

    // The logical screen, Rgba32.
    const Canvas& Screen() const { return screen_; }
    // The frame composed last; -1 before the first Advance.
    int FrameIndex() const { return frameIndex_; }
    // How long the frame composed last stays on screen.
    int DelayMilliseconds() const { return delayMilliseconds_; }

private:
    static constexpr int EndlessPasses = -1;
    int PassesAllowed() const;
    // The first frame with an image after the given index, or -1.
    int NextShownFrame(int after) const;
    void DisposeLastFrame();
    void ComposeFrame(int index);

    TGIFImage& image_;
    const int passesAllowed_;
    const std::uint32_t background_;
    Canvas screen_;
    std::unique_ptr<Canvas> previous_;  // the screen before the last frame, when that frame restores it
    int frameIndex_ = -1;
    int delayMilliseconds_ = 0;
    int passesStarted_ = 0;
    std::uint8_t lastDisposal_ = 0;  // of the frame composed last
};

}  // namespace quillon
