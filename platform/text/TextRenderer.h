#pragma once
// Text drawing onto a bitmap, as the platform canvas does it: a font given by face name, size in
// points at 96 dots per inch, colour and style; lines measured in whole pixels and drawn as opaque
// cells with grey-level antialiased glyphs.
//
// The face is found through fontconfig (a face that is not installed is substituted by the best
// match), glyphs come from FreeType with the hinting whose advances the platform uses, and each
// line is put in display order (bidirectional text) and shaped by HarfBuzz. A character the face
// lacks is taken from the first fallback face that has it; one that no face has is drawn as a
// box and listed by MissingCharacters. A renderer keeps the faces of the fonts it has drawn with,
// so that drawing many images with one renderer loads each face once.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/text/Font.h"
#include "platform/text/TextDecoration.h"

namespace quillon {

// What TextOut paints for one line, step by step: for each piece of the line its cell, its glyphs
// and its underline. Made by PlanTextOut; it stays valid while the renderer keeps its font. An
// empty drawing (default constructed) paints nothing.
class LineDrawing {
public:
    LineDrawing();
    ~LineDrawing();
    LineDrawing(LineDrawing&&) noexcept;
    LineDrawing& operator=(LineDrawing&&) noexcept;

private:
    friend class TextRenderer;
    struct Steps;
    std::unique_ptr<Steps> steps_;
};

class FontMatcher;

class TextRenderer {
public:
    // Faces come from the process's matcher (FontMatcher::Instance), or from the given one, which
    // must outlive the renderer.
    TextRenderer();
    explicit TextRenderer(FontMatcher& matcher);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The em size in pixels of a size in points: points x 96 / 72, halves away from zero. A size
    // of 0 stands for the default of 12 points, a negative size for its magnitude.
    static int PixelSize(int points);
    // The largest em size the glyph engine can draw.
    static constexpr int MaxPixelSize = 65535;

    // Selects the font; a size above MaxPixelSize fails with InvalidGraphic.
    void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    // What is drawn with the glyphs from here on: outline, shadow, edges (none of them at first).
    void SetDecoration(const TextDecoration& decoration);

    // The advance of the line in whole pixels (0 for an empty line). A line of more than 64 KiB
    // is measured and drawn in pieces of about that size, cut at a blank where one is near, so
    // that its cost stays bounded. Once the width passes limit the rest is not measured, and
    // limit + 1 is returned.
    int TextWidth(const std::string& line, int limit = INT_MAX - 1);
    // The font files (face, size, synthesised style) the renderer holds loaded: fonts whose names
    // resolve to the same file share one, with its shaping.
    std::size_t LoadedFaceCount() const;
    // A line's advance (TextWidth) and the box that drawing it at (0, 0) can change: its cell and
    // the ink of its glyphs, which may reach past the cell (an italic overhang, a swash, a mark
    // above the ascent, an outline). Empty for an empty line. Once the line passes limit the rest
    // is not measured.
    struct LineExtent {
        int Advance = 0;
        Rect Ink;
    };
    LineExtent MeasureLine(const std::string& line, int limit = INT_MAX - 1);
    Rect InkBox(const std::string& line, int limit = INT_MAX - 1) { return MeasureLine(line, limit).Ink; }
    // The visible characters measured or drawn so far that no installed face has, in code point order.
    std::vector<char32_t> MissingCharacters() const;
    // The height of the font's character cell: ascent plus descent, each rounded up to whole pixels.
    int TextHeight() const;
    // The distance from the top of the cell to the baseline.
    int Ascent() const;

    // A fill colour that leaves the cell's pixels as they are, for lines that overlap.
    static constexpr std::uint32_t KeepCell = 0xFF000000;

    // Paints the cell (TextWidth x TextHeight) at (x, y) in fillColour (unless it is KeepCell),
    // then the glyphs in the font colour over it; whatever falls outside the bitmap is clipped.
    void TextOut(Bitmap& bitmap, int x, int y, const std::string& line, std::uint32_t fillColour);

    // What TextOut(bitmap, x, y, line, fillColour) paints on a bitmap of the given width.
    LineDrawing PlanTextOut(int bitmapWidth, int x, int y, const std::string& line, std::uint32_t fillColour);
    // Paints the drawing as TextOut would, changing no pixel outside clip; glyphs that cannot
    // reach clip are not rendered, so that drawing a small part of a long line costs little.
    void Draw(Bitmap& bitmap, const LineDrawing& drawing, const Rect& clip);
    // Every pixel painting the drawing can change, as a box (empty for an empty drawing).
    Rect Reach(const LineDrawing& drawing);
    // The box outside which painting a and painting b onto the same pixels give the same pixels:
    // where the steps of the two differ (for a line typed one character further, the new
    // character and what it overlaps).
    Rect Difference(const LineDrawing& a, const LineDrawing& b);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Font font_;
};

}  // namespace quillon
