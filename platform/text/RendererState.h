#pragma once
// What a TextRenderer keeps between calls: the glyph engine, the fonts it has used and the
// current one. Shared by the renderer's measuring (TextRenderer.cpp) and drawing (LineDrawing.cpp).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/text/GlyphCache.h"
#include "platform/text/GlyphRendering.h"
#include "platform/text/LineShaper.h"
#include "platform/text/SharedFaces.h"
#include "platform/text/SizedFont.h"
#include "platform/text/TextDecoration.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

struct TextRenderer::Impl {
    FreeTypeLibrary library;  // before the faces: destroyed after them
    FontMatcher& matcher;
    SharedFaces shared;  // before the fonts, which point into it
    std::map<SizedFontKey, std::unique_ptr<SizedFont>> fonts;
    SizedFont* current = nullptr;
    std::uint32_t colour = 0;
    TextDecoration decoration;
    std::set<char32_t> metMissing;  // characters drawn as boxes since the font was last set
    GlyphCache glyphs;

    explicit Impl(FontMatcher& source);
    ~Impl();

    // Makes the font current, measuring it the first time it is used.
    void Select(const Font& wanted, int pixelSize);
    ShapedLine Shape(const std::u32string& text) { return ShapeLine(*current, text, metMissing); }
    GlyphImage Render(const PlacedGlyph& placed) { return RenderGlyph(placed, glyphs, current->PixelSize()); }
    // Every pixel drawing the glyph can change, its outline and shadow included.
    Rect GlyphBox(const PlacedGlyph& placed, int originX, int baseline);
    // The glyph itself.
    void DrawGlyph(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip);
    // The glyph's outline in the outline colour; dx, dy moves it (and paints it and the glyph in
    // the shadow colour) for the shadow.
    void DrawOutline(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip);
    void DrawShadow(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip);
};

// One piece of a line as TextOut paints it: the cell, the glyphs over it, the underline.
struct LinePiece {
    Rect cell;
    int originX = 0;
    int baseline = 0;
    std::vector<PlacedGlyph> glyphs;
    std::optional<Rect> underline;
};

struct LineDrawing::Steps {
    std::uint32_t fill = 0;
    std::vector<LinePiece> pieces;
};

// Calls visit with each piece of the line in order until it returns false. Pieces end at a
// character boundary, at a blank when one lies in the piece's second half.
void ForEachPiece(const std::string& line, const std::function<bool(const std::u32string&)>& visit);

}  // namespace quillon
