#pragma once
// A shaped glyph rendered by FreeType: grey-level coverage for text, or a colour picture for an
// emoji. Every glyph drawn or measured for its ink passes through RenderGlyph.

#include "platform/core/Notifications.h"
#include "platform/text/LineShaper.h"

namespace quillon {

enum class GlyphKind {
    None,      // draws nothing (a blank, or a glyph FreeType cannot render)
    Coverage,  // grey levels, drawn in the font colour
    Picture,   // premultiplied blue, green, red and alpha, drawn scaled to the font's size
};

struct GlyphImage {
    GlyphKind Kind = GlyphKind::None;
    const FT_Bitmap* Pixels = nullptr;  // lives until the next glyph of the same face is rendered
    // Where the pixels lie from the glyph's pixel origin (a picture's box already scaled).
    Rect Box;
};

GlyphImage RenderGlyph(const PlacedGlyph& placed);

}  // namespace quillon
