#pragma once
// Colour values (0x00BBGGRR), their text forms (names and $RRGGBB codes) and the channel
// arithmetic of the bevel.

#include <cstdint>
#include <string>

#include "engine/OptionErrors.h"

namespace quillon {

using ColourValue = std::uint32_t;

struct ColourChannels {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

// A colour name or a "$RRGGBB" code. Text it cannot read records an option error in errors and gives 0;
// a non-hexadecimal digit in a seven-character code fails with the platform's ConvertError.
ColourValue ColourFromText(const std::string& text, OptionErrors& errors);
// The decimal writing of a string of hexadecimal digits ("FF" gives "255").
std::string HexToDecimal(const std::string& digits);
// "$RRGGBB", upper case.
std::string ColourToHex(ColourValue colour);
ColourChannels SplitColour(ColourValue colour);
ColourValue MakeColour(int red, int green, int blue);
// Channel-wise sum, each channel limited to 0 .. 255.
ColourValue AddColours(ColourValue a, ColourValue b);
// Each channel scaled by (100 - percent) / 100, halves to even.
ColourValue DarkenColour(ColourValue colour, int percent);
// Each channel raised by percent x 255 / 100 (halves to even), limited to 255.
ColourValue LightenColour(ColourValue colour, int percent);

// numerator / denominator rounded to the nearest integer, halves to the even neighbour;
// the denominator must be positive.
std::int64_t DivideRoundingHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace quillon
