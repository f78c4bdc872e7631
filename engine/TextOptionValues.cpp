/*
 * Turns the text of each layout key into a number or setting, taking a value whole or not at all.
 * Two strict digit readers serve the pixel sizes, the outline and the shadow; line spacing has its
 * own loop, and the matte colour goes through ColourFromText. A value refused here is recorded in
 * the caller's OptionErrors and nothing is thrown for it, so the caller gets a neutral setting and
 * can go on to the next key.
 */
#include "engine/TextOptionValues.h"

#include <optional>

#include "engine/Colours.h"
#include "engine/EngineMessages.h"
#include "engine/TextLayout.h"

namespace quillon {

namespace {

// A whole number of pixels, 1 to MaxImageSide, written in plain digits.
std::optional<std::int32_t> PixelCount(const std::string& text) {
    // Five digits hold 65535 and keep the sum far from overflow; "65536" passes here and fails the
    // range test below.
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MaxImageSide) return std::nullopt;
    return value;
}

// A whole number from -limit to limit, an optional minus sign and plain digits.
std::optional<int> SmallNumber(std::string text, int limit) {
    // A lone "-" is empty once the sign is cut, so it is refused.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit) return std::nullopt;
    return negative ? -value : value;
}

constexpr int MostDecorationPixels = 100;

}  // namespace

std::int32_t WrapWidthFromText(const std::string& value, OptionErrors& errors) {
    const std::optional<std::int32_t> width = PixelCount(value);
    // The 0 returned for a bad value means no wrapping to the layout code.
    if (!width) errors.Record(engmsg::BadWrap + value);
    return width.value_or(0);
}

void FitBoxFromText(const std::string& value, TextLayoutSettings& layout, OptionErrors& errors) {
    const std::size_t x = value.find('x');
    // The split is at the first x, so "3x4x5" leaves "4x5" as the height, which fails on its
    // second x.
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
    // Twelve characters at most keep whole exact in a double. "1.25" gives whole 125 and divisor
    // 100, so 1.25.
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
    // A lone "." has no digits, and "0.0" gives a factor of 0; both are refused.
    if (!valid || !digits || factor <= 0 || factor > 10) {
        errors.Record(engmsg::BadLineSpacing + value);
        return 1.0;
    }
    return factor;
}

int OutlineWidthFromText(const std::string& value, OptionErrors& errors) {
    // SmallNumber takes a minus sign, so it is ruled out first, even for "-0".
    const std::optional<int> width = value.rfind('-', 0) == 0 ? std::nullopt : SmallNumber(value, MostDecorationPixels);
    if (!width) errors.Record(engmsg::BadOutline + value);
    return width.value_or(0);
}

void ShadowFromText(const std::string& value, TextDecoration& decoration, OptionErrors& errors) {
    const std::size_t comma = value.find(',');
    const std::optional<int> dx = comma == std::string::npos ? std::nullopt : SmallNumber(value.substr(0, comma), MostDecorationPixels);
    const std::optional<int> dy = comma == std::string::npos ? std::nullopt : SmallNumber(value.substr(comma + 1), MostDecorationPixels);
    // Tests that both numbers were read, not that they differ from zero: "0,0" still turns the
    // shadow on.
    decoration.Shadow = dx && dy;
    if (!decoration.Shadow) errors.Record(engmsg::BadShadow + value);
    decoration.ShadowX = decoration.Shadow ? *dx : 0;
    decoration.ShadowY = decoration.Shadow ? *dy : 0;
}

void MatteFromText(const std::string& value, TextDecoration& decoration, OptionErrors& errors) {
    if (value == "none") {
        decoration.Edges = EdgeMode::Hard;
        return;
    }
    decoration.Edges = EdgeMode::Matte;
    decoration.MatteColour = ColourFromText(value, errors) & 0xFFFFFF;
}

}  // namespace quillon
