#pragma once
// The palettes the system supplies: the stock 20-colour default palette, the halftone palette a
// true-colour screen gets, and the standard colour tables of the 1- and 4-bit formats.

#include "platform/image/Palette.h"

namespace quillon {

// The stock default palette: the ten first static colours, then the ten last ones.
PaletteHandle MakeSystemDefaultPalette();
// The halftone palette made for a true-colour screen: 256 entries, the ten first static colours
// in entries 0 to 9 and the ten last ones in entries 246 to 255.
PaletteHandle MakeSystemHalftonePalette();
// Black and white.
PaletteHandle MakeStandardMonochromePalette();
// The 16 colours of the 4-bit format, in the system's order.
PaletteHandle MakeStandard16ColorPalette();

}  // namespace quillon
