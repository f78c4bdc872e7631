#pragma once
// The font families installed for fontconfig, as a font list shows them.

#include <string>
#include <vector>

namespace quillon {

struct InstalledFontFamily {
    std::string Name;
    // At least one of its faces is TrueType or OpenType (TrueType or CFF outlines).
    bool TrueType = false;
};

// Every family once, by its first (default-language) name, in no particular order. Any thread
// may ask.
std::vector<InstalledFontFamily> InstalledFontFamilies();

}  // namespace quillon
