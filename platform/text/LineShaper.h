#pragma once
// A line shaped by HarfBuzz: its glyphs, each from its face and at its place on the baseline.

#include <set>
#include <string>
#include <vector>

#include "platform/text/SizedFont.h"

namespace quillon {

struct PlacedGlyph {
    LoadedFace* face;
    unsigned glyph;
    FT_Pos x;  // 26.6, from the start of the line
    FT_Pos y;  // 26.6, up from the baseline
    FT_Pos advance;
    bool missing;  // no glyph for a visible character (no installed face has it): drawn as a box
};

struct ShapedLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;  // the advance in whole pixels
};

// The line's glyphs in display order. Each character no face has that the line holds is added
// to met.
ShapedLine ShapeLine(SizedFont& font, const std::u32string& text, std::set<char32_t>& met);

}  // namespace quillon
