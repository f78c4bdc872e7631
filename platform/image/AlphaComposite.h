#pragma once
// Pictures with an alpha channel laid over an opaque colour, as a viewer shows them over a
// background. Whatever decodes a picture hands its RGBA rows through here, so that the picture's
// transparent parts take the colour they are shown on instead of whatever the file left there.

#include <cstdint>

namespace quillon {

// One row of width pixels, four bytes each (red, green, blue, alpha; alpha 255 opaque), as
// colour values 0x00BBGGRR: each channel alpha x picture + (255 - alpha) x matte, over 255,
// rounded to the nearest.
void CompositeRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t matte, std::uint32_t* out);

}  // namespace quillon
