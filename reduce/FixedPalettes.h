#pragma once
// The palettes of the fixed colour-reduction methods. Each maker hands a new palette to the caller.

#include "platform/image/Palette.h"

namespace quillon {

// The system's stock 20-colour default palette ("Windows20").
PaletteHandle MakeDefaultPalette();
// The halftone palette the system makes for the screen ("Windows256").
PaletteHandle MakeHalftonePalette();
// (0,0,0), (128,128,128), (192,192,192), (255,255,255), each no-collapse ("WindowsGray").
PaletteHandle MakeWindowsGrayPalette();
// (0,0,0), (255,255,255), each no-collapse ("Monochrome").
PaletteHandle MakeMonochromePalette();
// Entry i is (i, i, i), each no-collapse ("GrayScale").
PaletteHandle MakeGrayPalette();
// The 216-colour web palette: entry 36r + 6g + b is (51r, 51g, 51b) ("Netscape").
PaletteHandle MakeWebPalette();

}  // namespace quillon
