#pragma once
// A shaped glyph rendered by FreeType: grey-level coverage for text, or a colour picture for an
// emoji. Every glyph drawn or measured for its ink passes through RenderGlyph.

#include "platform/core/Notifications.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/LineShaper.h"

namespace quillon {

enum class GlyphKind {
    None,      // draws nothing (a blank, or a glyph FreeType cannot render)
    Coverage,  // grey levels, drawn in the font colour
    Picture,   // premultiplied blue, green, red and alpha, drawn scaled to the font's size
};

struct GlyphImage {
    GlyphKind Kind = GlyphKind::None;
    // Its buffer lives until the next glyph of the same face is rendered or looked up in the cache.
    FT_Bitmap Pixels{};
    // Where the pixels lie from the glyph's pixel origin (a picture's box already scaled).
    Rect Box;
};

// An outline face's glyph comes from the cache (as rendered at the pixel size the first time);
// a colour face's is rendered each time.
GlyphImage RenderGlyph(const PlacedGlyph& placed, GlyphCache& cache, int pixelSize);

// Grey-level coverage as a glyph image.
GlyphImage CoverageImage(const GlyphCoverage& coverage);

}  // namespace quillon
