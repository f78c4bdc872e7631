#pragma once
// The countdown of anim='countdown': the time left until the deadline (untl) in the format (cfmt),
// one frame a second, as e-mail shows it: the first frame is the moment of drawing, since some
// readers show only that one.

#include <cstdint>
#include <vector>

#include "engine/JobState.h"

namespace quillon {

// Hundredths of a second per frame: the clock's second.
inline constexpr std::uint16_t CountdownDelay = 100;

// The countdown's frames from the job's Countdown.Now (the clock when none) as an animated GIF
// that plays once unless loop says otherwise, every frame as large as the largest text, with the
// background picture and the bevel. Once the deadline has passed, the still image of the expired
// text. Fails like DrawAnimation.
std::vector<std::uint8_t> DrawCountdown(JobState& job);

}  // namespace quillon
