#pragma once
// A text glyph widened by FreeType's stroker: the glyph with a border of a given width around it
// (the stroke's outside border only, filled), rendered to grey levels for drawing under the glyph.

#include <memory>

#include "platform/text/GlyphRendering.h"

namespace quillon {

class OutlinedGlyph {
public:
    // The glyph of a text face widened by width pixels; empty for a colour face's glyph, a glyph
    // without an outline, or a width of 0.
    OutlinedGlyph(const PlacedGlyph& placed, int width);
    ~OutlinedGlyph();
    OutlinedGlyph(const OutlinedGlyph&) = delete;
    OutlinedGlyph& operator=(const OutlinedGlyph&) = delete;

    // Valid while this object lives.
    const GlyphImage& Image() const { return image_; }

private:
    struct Rendered;
    std::unique_ptr<Rendered> rendered_;
    GlyphImage image_;
};

}  // namespace quillon
