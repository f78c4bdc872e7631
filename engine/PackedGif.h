#pragma once
// The job's GIF made as small as it can be while it looks the same (pack='true'), coded with loss
// (loss='N'), or fitted into a byte budget (maxb='BYTES'). Each is a search over whole images
// that the job's usual steps make: coverage levels before the reduction, fewer colours in it,
// then the tables trimmed and ordered and the pixels coded.

#include <cstdint>
#include <vector>

#include "engine/JobState.h"
#include "gif/AnimationBuilder.h"

namespace quillon {

// How far a packed image may stray from the plain one where its table cannot hold every colour
// the plain one shows: the peak signal-to-noise ratio of its worst frame, in decibels.
inline constexpr double PackedPsnrBound = 48.0;

// The job's bitmap as a packed one-frame GIF. The bitmap is let go.
std::vector<std::uint8_t> PackStill(JobState& job);
// The pictures as a packed animation that plays the given number of times (0: without end).
std::vector<std::uint8_t> PackAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays);

}  // namespace quillon
