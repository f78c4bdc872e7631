#pragma once
// The box drawn for a visible character that no installed face has: many faces' own
// missing-glyph shape is blank, and a character must never vanish unseen.

#include <cstdint>

#include "platform/image/Bitmap.h"
#include "platform/text/LineShaper.h"

namespace quillon {

// An outlined box in the glyph's advance, from the baseline up to most of the ascent.
Rect MissingBox(const PlacedGlyph& placed, int originX, int baseline, int ascent);

// Its outline, lines of pixelSize / 20 pixels (at least 1), in the colour; nothing outside clip.
void DrawMissingBox(Bitmap& bitmap, const Rect& box, int pixelSize, std::uint32_t colour, const Rect& clip);

}  // namespace quillon
