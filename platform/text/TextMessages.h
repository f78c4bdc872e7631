#pragma once
// The fixed texts of the errors of font matching and text drawing. Callers and tests compare
// against these.

#include <string>

namespace quillon::platmsg {

inline constexpr const char* NoFontConfiguration = "Cannot create the font configuration";
inline constexpr const char* NoFontInstalled = "No font is installed";
inline constexpr const char* NoGlyphEngine = "Cannot start the glyph engine";
inline constexpr const char* NoSegmentationRules = "Cannot load Unicode's text segmentation rules";

// "Cannot load the font "PATH""
std::string CannotLoadFont(const std::string& path);
// "Font size N is too large to draw"
std::string FontSizeTooLarge(int size);
// "The font "PATH" cannot be set to N pixels"
std::string FontSizeNotSet(const std::string& path, int pixels);

}  // namespace quillon::platmsg
