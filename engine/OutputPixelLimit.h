#pragma once
// The most pixels an output image may have. A few bytes of options (a huge font, a wide border)
// can ask for an image of gigabytes; the size is known once the lines are measured, so it is
// refused there, before any bitmap exists. The window's preview runs the same check.

#include <cstdint>
#include <string>

namespace quillon {

// The area limit Debian's ImageMagick policy ships with.
inline constexpr std::uint64_t DefaultOutputPixelLimit = 128'000'000;

// The output pixel limit a request carries. Taken from QUILLON_MAX_PIXELS when the request is
// made (a whole number of pixels, at least 1; the default when it is not set or empty; it also bounds
// an animation: all its frames' pixels together), so that a job
// never reads the environment. Any other value fails with ConvertError (engmsg::BadPixelLimit),
// so that a typo never lifts or tightens the limit unnoticed; it fails when the job comes to
// measure its lines, so that an error of the options themselves still shows first.
class OutputPixelLimitSetting {
public:
    explicit OutputPixelLimitSetting(std::uint64_t limit = DefaultOutputPixelLimit) : limit_(limit) {}
    static OutputPixelLimitSetting FromEnvironment();

    // The limit, or ConvertError for a value that is none.
    std::uint64_t Value() const;

    bool operator==(const OutputPixelLimitSetting&) const = default;

private:
    std::uint64_t limit_;
    bool refused_ = false;
    std::string text_;  // the value refused
};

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
