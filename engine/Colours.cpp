/*
 * Turns colour text into packed values and back, and does rounded, clamped arithmetic on the three
 * channels. Red sits in the lowest byte, so a code written red first ends up with its bytes
 * reversed: "$FF8000" becomes 0x0080FF. Codes pass through HexToDecimal and MakeColour, while
 * names are looked up in a table. Darkening and lightening split a colour, compute each channel
 * with DivideRoundingHalfEven, clamp it and pack it again. No state is kept between calls.
 */
#include "engine/Colours.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/EngineMessages.h"
#include "platform/core/IntegerText.h"

namespace quillon {

namespace {

// Compared exactly: "Red" and "gray" are not colours.
constexpr std::array<std::pair<const char*, ColourValue>, 18> ColourNames{{
    {"aqua", 0xFFFF00},   {"black", 0x000000}, {"blue", 0xFF0000},   {"dkgrey", 0x808080},
    {"fuchsia", 0xFF00FF}, {"grey", 0x808080},  {"green", 0x008000},  {"lime", 0x00FF00},
    {"ltgrey", 0xC0C0C0}, {"maroon", 0x000080}, {"navy", 0x800000},   {"olive", 0x008080},
    {"purple", 0x800080}, {"red", 0x0000FF},   {"silver", 0xC0C0C0}, {"teal", 0x808000},
    {"white", 0xFFFFFF},  {"yellow", 0x00FFFF},
}};

// Takes 64 bits so that a division result can be clamped before it is narrowed to int.
int LimitChannel(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); }

}  // namespace

// Worked for -5 / 2: C++ truncates to -2 remainder -1, the floor step makes that -3 remainder 1,
// and the tie on an odd quotient rises to -2.
std::int64_t DivideRoundingHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // make it a floor division, so that 0 <= remainder < denominator
        --quotient;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    // Testing against 0 rather than 1 matters, because an odd negative quotient gives -1 here.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

ColourValue ColourFromText(const std::string& text, OptionErrors& errors) {
    if (!text.empty() && text[0] == '$') {
        // A code the user mistyped is a mistake in the options, named with the code, whether its
        // length or one of its digits is wrong.
        if (text.size() != 7 || text.find_first_not_of("0123456789ABCDEFabcdef", 1) != std::string::npos) {
            errors.Record(engmsg::BadHexCode + (" - " + text));
            return 0;
        }
        const int red = TextToInteger(HexToDecimal(text.substr(1, 2)));
        const int green = TextToInteger(HexToDecimal(text.substr(3, 2)));
        const int blue = TextToInteger(HexToDecimal(text.substr(5, 2)));
        return MakeColour(red, green, blue);
    }
    for (const auto& [name, value] : ColourNames) {
        if (text == name) return value;
    }
    // Empty text ends up here too. The returned 0 is also the value of black, so only the recorded
    // error tells a failure apart.
    errors.Record(engmsg::BadColour);
    return 0;
}

std::string HexToDecimal(const std::string& digits) {
    std::uint64_t total = 0;
    for (char c : digits) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Anything but A to F goes through the platform's integer syntax, which takes the decimal
        // digits and refuses every other character with its conversion error.
        const int digit = upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : TextToInteger(std::string(1, upper));
        // "FF" runs 15, then 15 * 16 + 15 = 255. An empty string leaves 0, and the total holds at
        // most sixteen significant digits.
        total = total * 16 + static_cast<std::uint64_t>(digit);
    }
    return std::to_string(total);
}

std::string ColourToHex(ColourValue colour) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    const ColourChannels c = SplitColour(colour);
    std::string text = "$";
    for (int channel : {c.Red, c.Green, c.Blue}) {
        text += HexDigits[channel >> 4];
        text += HexDigits[channel & 15];
    }
    return text;
}

ColourChannels SplitColour(ColourValue colour) {
    // Bits above the lowest 24 are dropped.
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

ColourValue MakeColour(int red, int green, int blue) {
    // Nothing is masked here: a channel above 255 would carry into the next one, so callers pass
    // values within 0 .. 255.
    return static_cast<ColourValue>(red + green * 256 + blue * 65536);
}

ColourValue AddColours(ColourValue a, ColourValue b) {
    const ColourChannels x = SplitColour(a);
    const ColourChannels y = SplitColour(b);
    return MakeColour(LimitChannel(x.Red + y.Red), LimitChannel(x.Green + y.Green), LimitChannel(x.Blue + y.Blue));
}

// At 50 percent, 255 gives 12750 / 100, a tie at 127.5 that goes to 128. A percent above 100 makes
// the product negative or zero, which the clamp turns into 0.
ColourValue DarkenColour(ColourValue colour, int percent) {
    const ColourChannels c = SplitColour(colour);
    auto scale = [percent](int channel) {
        return LimitChannel(DivideRoundingHalfEven(static_cast<std::int64_t>(channel) * (100 - percent), 100));
    };
    return MakeColour(scale(c.Red), scale(c.Green), scale(c.Blue));
}

ColourValue LightenColour(ColourValue colour, int percent) {
    // The same amount is added to all three channels: 10 percent is 25.5, rounded to 26. A
    // negative percent is clamped to 0 and adds nothing.
    const int v = LimitChannel(DivideRoundingHalfEven(static_cast<std::int64_t>(percent) * 255, 100));
    return AddColours(colour, MakeColour(v, v, v));
}

}  // namespace quillon
