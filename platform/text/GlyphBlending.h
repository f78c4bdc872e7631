#pragma once
// Rendered glyphs laid over a bitmap's pixels, a row at a time, changing no pixel outside clip
// (which lies inside the bitmap).

#include <cstdint>

#include "platform/image/Bitmap.h"
#include "platform/text/GlyphRendering.h"

namespace quillon {

// A grey-level glyph in the colour, blended with the pixels beneath by its coverage; its pixel
// origin at (x, y).
void BlendCoverage(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, std::uint32_t colour, const Rect& clip);

// A colour picture scaled to its box (the average over each target pixel's area when shrinking,
// bilinear when growing) and laid over the pixels beneath, so that its edges blend with the
// background as the text's do; its pixel origin at (x, y).
void BlendPicture(Bitmap& bitmap, const GlyphImage& glyph, int x, int y, const Rect& clip);

// The pixels, from the glyph's pixel origin, that blending the glyph changes at all: those of
// some coverage, or of a picture's pixels those the scaling leaves any alpha.
Rect InkOf(const GlyphImage& glyph);

}  // namespace quillon
