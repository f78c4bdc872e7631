#pragma once
// The animations of the anim key: the job's text blinking, typed out character by character, or
// scrolling through the image, or a countdown (engine/Countdown.h), written as an animated GIF.

#include <cstdint>
#include <vector>

#include "engine/JobState.h"
#include "gif/AnimationBuilder.h"

namespace quillon {

// Hundredths of a second per frame when dely is not given, per kind.
inline constexpr std::uint16_t BlinkDelay = 50;
inline constexpr std::uint16_t TypeDelay = 10;
inline constexpr std::uint16_t ScrollDelay = 5;
// Hundredths the whole typed text stays when hold is not given.
inline constexpr std::uint16_t TypeHold = 200;

// Draws the frames of the job's animation, each with the background picture and the bevel, and
// gives them as an animated GIF's bytes. Fails like a still image would (an image without pixels,
// one too large), and with GIFException (OverAnimationPixelLimitMessage) when all frames together
// would have more pixels than the job's AnimationPixelLimit.
std::vector<std::uint8_t> DrawAnimation(JobState& job);

// Refuses frames that together would have more pixels than the job's AnimationPixelLimit, each
// counted as large as the picture (GIFException, OverAnimationPixelLimitMessage).
void CheckFrameMemory(const JobState& job, std::size_t frames, const Bitmap& picture);
// The pictures as the job's animated GIF, packed when the job asks for it, playing the given
// number of times (0: without end). The pictures are consumed.
std::vector<std::uint8_t> EncodeAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays);

// How far the text of a scrolling image of the given width has moved, in pixels, at each frame:
// about an eighth of the font's em per frame, in steps that add up to exactly the width.
std::vector<int> ScrollOffsets(int width, int emPixels);

}  // namespace quillon
