#include "engine/TextOptionValues.h"

#include <optional>

#include "engine/EngineMessages.h"
#include "engine/TextLayout.h"

namespace quillon {

namespace {

// A whole number of pixels, 1 to MaxImageSide, written in plain digits.
std::optional<std::int32_t> PixelCount(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MaxImageSide) return std::nullopt;
    return value;
}

}  // namespace

std::int32_t WrapWidthFromText(const std::string& value, OptionErrors& errors) {
    const std::optional<std::int32_t> width = PixelCount(value);
    if (!width) errors.Record(engmsg::BadWrap + value);
    return width.value_or(0);
}

void FitBoxFromText(const std::string& value, TextLayoutSettings& layout, OptionErrors& errors) {
    const std::size_t x = value.find('x');
    const std::optional<std::int32_t> width = x == std::string::npos ? std::nullopt : PixelCount(value.substr(0, x));
    const std::optional<std::int32_t> height = x == std::string::npos ? std::nullopt : PixelCount(value.substr(x + 1));
    if (!width || !height) {
        errors.Record(engmsg::BadFitBox + value);
        layout.BoxWidth = layout.BoxHeight = 0;
        return;
    }
    layout.BoxWidth = *width;
    layout.BoxHeight = *height;
}

double LineSpacingFromText(const std::string& value, OptionErrors& errors) {
    // Digits with at most one point, read by hand: the C library's reading follows the locale.
    double whole = 0, divisor = 1;
    bool point = false, digits = false, valid = !value.empty() && value.size() <= 12;
    for (const char c : value) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) divisor *= 10;
            whole = whole * 10 + (c - '0');
        } else {
            valid = false;
        }
    }
    const double factor = whole / divisor;
    if (!valid || !digits || factor <= 0 || factor > 10) {
        errors.Record(engmsg::BadLineSpacing + value);
        return 1.0;
    }
    return factor;
}

}  // namespace quillon
