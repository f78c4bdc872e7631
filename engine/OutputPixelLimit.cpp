/*
 * Keeps the limit on output pixels, compares sizes with it and words the refusals. A bad
 * environment value does not fail when it is read: FromEnvironment stores it, and Value throws
 * once the limit is asked for. The messages share Megapixels, which adds a readable size to large
 * counts.
 */
#include "engine/OutputPixelLimit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/EngineMessages.h"
#include "platform/core/Errors.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// " (N.N megapixels)", for a count large enough to read better so.
std::string Megapixels(std::uint64_t pixels) {
    // The result brings its own leading blank, so callers append it directly: 128000000 gives "
    // (128.0 megapixels)", and a count under 100,000 adds nothing.
    if (pixels < 100'000) return "";
    char text[48];
    std::snprintf(text, sizeof text, " (%.1f megapixels)", static_cast<double>(pixels) / 1e6);
    return text;
}

}  // namespace

OutputPixelLimitSetting OutputPixelLimitSetting::FromEnvironment() {
    const char* value = std::getenv(engmsg::MaxPixelsVariable);
    // An empty value is how many shells and service files leave a variable unset.
    if (value == nullptr || *value == '\0') return OutputPixelLimitSetting();
    const std::string text = value;
    std::uint64_t limit = 0;
    bool valid = !text.empty() && text.size() <= 19;  // no overflow below 10^19
    for (const char c : text) {
        // Once a character fails, valid stays false and the number stops growing; "12a" is refused
        // as a whole, not read as 12.
        valid = valid && c >= '0' && c <= '9';
        if (valid) limit = limit * 10 + static_cast<std::uint64_t>(c - '0');
    }
    OutputPixelLimitSetting setting(limit);
    // Zero is refused like malformed text, and the text is kept so that Value can quote it.
    if (!valid || limit == 0) {
        setting.refused_ = true;
        setting.text_ = text;
    }
    return setting;
}

std::uint64_t OutputPixelLimitSetting::Value() const {
    if (refused_) throw ConvertError(engmsg::BadPixelLimit + text_ + "'");
    return limit_;
}

std::string OverAnimationPixelLimitMessage(std::uint64_t frames, std::int64_t width, std::int64_t height,
                                           std::uint64_t limit) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * frames;
    std::string inAll = Megapixels(pixels);
    // Drops the closing parenthesis to add the words: 30 frames of 400 x 250 give " (3.0
    // megapixels in all)". Small totals, for which Megapixels is empty, are written out in pixels.
    inAll = inAll.empty() ? " (" + std::to_string(pixels) + " pixels in all)" : inAll.substr(0, inAll.size() - 1) + " in all)";
    return "Animation of " + std::to_string(frames) + " frames of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels" + inAll + " is over the output pixel limit of " + std::to_string(limit) + " pixels" + Megapixels(limit) +
           engmsg::RaisePixelLimit;
}

std::string OverPixelLimitMessage(std::int64_t width, std::int64_t height, std::uint64_t limit, bool complete) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    return std::string("Image of ") + (complete ? "" : "at least ") + std::to_string(width) + " x " +
           std::to_string(height) + " pixels" + Megapixels(pixels) + " is over the output pixel limit of " +
           std::to_string(limit) + " pixels" + Megapixels(limit) + engmsg::RaisePixelLimit;
}

void CheckOutputPixels(std::int64_t width, std::int64_t height, std::uint64_t limit, bool complete) {
    // A size equal to the limit passes: with the default, 16000 x 8000 is accepted and 16001 x
    // 8000 refused.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= limit) return;
    throw GIFException(OverPixelLimitMessage(width, height, limit, complete));
}

}  // namespace quillon
