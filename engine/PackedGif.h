#pragma once
// The job's GIF made as small as it can be while it looks the same (pack='true'), coded with loss
// (loss='N'), or fitted into a byte budget (maxb='BYTES'). Each is a search over whole images
// that the job's usual steps make: coverage levels before the reduction, fewer colours in it,
// then the tables trimmed and ordered and the pixels coded.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/JobState.h"
#include "gif/AnimationBuilder.h"
#include "platform/core/Errors.h"

namespace quillon {

// How far a packed image may stray from the plain one where its table cannot hold every colour
// the plain one shows: the peak signal-to-noise ratio of its worst frame, in decibels.
inline constexpr double PackedPsnrBound = 45.0;
// How far the coverage levels alone may take it: closer than the whole bound, so that merging
// the colours after them still has room to choose which shades go.
inline constexpr double CoverageLevelsPsnrBound = 48.0;

// No form of the image fits the byte budget: the message names the smallest size reached.
class ByteBudgetUnmet : public PlatformError {
public:
    explicit ByteBudgetUnmet(const std::string& message);
    const char* Kind() const noexcept override { return "EByteBudget"; }
};

// The job's bitmap as a packed one-frame GIF. The bitmap is let go. With a byte budget the file
// gets fewer colours and more loss until it fits (each told as a warning), or ByteBudgetUnmet.
std::vector<std::uint8_t> PackStill(JobState& job);
// The pictures as a packed animation that plays the given number of times (0: without end).
std::vector<std::uint8_t> PackAnimation(JobState& job, std::vector<AnimationPicture>& pictures, std::uint16_t plays);

}  // namespace quillon
