#pragma once
// The most pixels an output image may have. A few bytes of options (a huge font, a wide border)
// can ask for an image of gigabytes; the size is known once the lines are measured, so it is
// refused there, before any bitmap exists. The window's preview runs the same check.

#include <cstdint>
#include <string>

namespace quillon {

// The area limit Debian's ImageMagick policy ships with.
inline constexpr std::uint64_t DefaultOutputPixelLimit = 128'000'000;

// QUILLON_MAX_PIXELS when it is set and not empty (a whole number of pixels, at least 1), else
// the default. It also bounds an animation: all its frames' pixels together.
// Any other value fails with ConvertError (engmsg::BadPixelLimit), so that a typo never lifts
// or tightens the limit unnoticed.
std::uint64_t OutputPixelLimit();
// A request's own limit (a caller's, such as the service's) when it sets one (not 0), else the above.
inline std::uint64_t OutputPixelLimit(std::uint64_t requested) { return requested != 0 ? requested : OutputPixelLimit(); }

// Fails with GIFException (OverPixelLimitMessage) when width x height exceeds the limit.
// complete says whether every line has been measured; if not, the size is a lower bound.
void CheckOutputPixels(std::int64_t width, std::int64_t height, std::uint64_t limit, bool complete);

// "Image of [at least ]W x H pixels (M megapixels) is over the output pixel limit of L pixels
// (N megapixels); set QUILLON_MAX_PIXELS to raise it", the megapixels only for large counts.
std::string OverPixelLimitMessage(std::int64_t width, std::int64_t height, std::uint64_t limit, bool complete);

// "Animation of F frames of W x H pixels (T megapixels in all) is over the output pixel limit of
// L pixels (N megapixels); set QUILLON_MAX_PIXELS to raise it"
std::string OverAnimationPixelLimitMessage(std::uint64_t frames, std::int64_t width, std::int64_t height,
                                           std::uint64_t limit);

}  // namespace quillon
