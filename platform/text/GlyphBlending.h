#pragma once
// Rendered glyphs laid over a bitmap's pixels, a row at a time, changing no pixel outside clip
// (which lies inside the bitmap).

#include <cstdint>

#include "platform/image/Bitmap.h"
#include "platform/text/GlyphRendering.h"
#include "platform/text/TextDecoration.h"

namespace quillon {

// How glyph edges meet the pixels beneath (TextDecoration's edge mode, matte colour and key).
struct EdgeRule {
    EdgeMode Mode = EdgeMode::Blend;
    std::uint32_t Matte = 0;
    std::uint32_t Key = 0;
};

// A grey-level glyph in the colour, blended with the pixels beneath by its coverage as the edge
// rule says; its pixel origin at (x, y).
void BlendCoverage(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, std::uint32_t colour, const EdgeRule& edges,
                   const Rect& clip);

// A colour picture scaled to its box (the average over each target pixel's area when shrinking,
// bilinear when growing) and laid over the pixels beneath, so that its edges blend with the
// background as the text's do; its pixel origin at (x, y).
void BlendPicture(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, const EdgeRule& edges, const Rect& clip);

// The pixels, from the glyph's pixel origin, that blending the glyph changes at all: those of
// some coverage, or of a picture's pixels those the scaling leaves any alpha.
Rect InkOf(const GlyphImage& glyph);

}  // namespace quillon
