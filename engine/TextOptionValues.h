#pragma once
// The values of the text layout keys: each checked as a whole, a bad one recorded as an option
// error and replaced by the key's default.

#include <cstdint>
#include <string>

#include "engine/JobRequest.h"
#include "engine/OptionErrors.h"

namespace quillon {

// wrap='W': W pixels, 1 to 65535.
std::int32_t WrapWidthFromText(const std::string& value, OptionErrors& errors);
// fitb='WxH': the box's width and height, each 1 to 65535 pixels; sets both, or 0 x 0 for a bad value.
void FitBoxFromText(const std::string& value, TextLayoutSettings& layout, OptionErrors& errors);
// lnsp='F': a decimal factor above 0 and at most 10 ("1", "1.5", ".8").
double LineSpacingFromText(const std::string& value, OptionErrors& errors);

// outl='N': an outline of 0 (none) to 100 pixels.
int OutlineWidthFromText(const std::string& value, OptionErrors& errors);
// shdw='DX,DY': a shadow moved DX pixels right and DY down, each -100 to 100; sets both and turns
// the shadow on, or off for a bad value.
void ShadowFromText(const std::string& value, TextDecoration& decoration, OptionErrors& errors);
// mtte='COLOUR' or mtte='none': the edges blended with the colour, or hard.
void MatteFromText(const std::string& value, TextDecoration& decoration, OptionErrors& errors);

}  // namespace quillon
