/*
 * Turns a placed glyph into pixels and the box they fill, measured from the pixel origin with y
 * growing downwards. RenderGlyph sends a colour face's glyph straight to RenderColour; others go
 * through the cache, which calls RenderOutline on a miss. Freshly rendered pixels lie in the
 * face's one glyph slot and are overwritten by its next load, whereas cached ones are a copy. A
 * glyph that fails to load or render comes back as GlyphKind::None.
 */
#include "platform/text/GlyphRendering.h"

#include FT_SYNTHESIS_H

#include <algorithm>
#include <optional>

namespace quillon {

namespace {

// FreeType counts bitmap_top upwards from the baseline, hence the minus: a top of 9 with 12 rows
// gives a box from -9 to 3.
Rect CoverageBox(const FT_GlyphSlot slot) {
    return Rect{slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + static_cast<int>(slot->bitmap.width),
                -slot->bitmap_top + static_cast<int>(slot->bitmap.rows)};
}

// The slot's measures times s, rounded: 136 x 128 pixels with bitmap_top 100 at s = 0.25 give a
// box 34 wide from -25 to 7. The minimum of 1 keeps a tiny picture visible and the divisions by
// the box's size valid.
Rect PictureBox(const FT_GlyphSlot slot, double s) {
    const int width = std::max(1, static_cast<int>(slot->bitmap.width * s + 0.5));
    const int height = std::max(1, static_cast<int>(slot->bitmap.rows * s + 0.5));
    const int left = static_cast<int>(slot->bitmap_left * s + 0.5);
    const int top = -static_cast<int>(slot->bitmap_top * s + 0.5);
    return Rect{left, top, left + width, top + height};
}

GlyphImage RenderOutline(const PlacedGlyph& placed) {
    FT_Face face = placed.face->face.get();
    // Embedded bitmaps are refused because emboldening and slanting here are meant for an outline,
    // which is changed before it is rendered.
    if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return {};
    if (placed.face->syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
    if (placed.face->syntheticItalic) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    return GlyphImage{GlyphKind::Coverage, face->glyph->bitmap, CoverageBox(face->glyph)};
}

// A colour face's glyph: its picture, or, for a glyph without colours of its own in a face that
// draws at any size, its coverage.
GlyphImage RenderColour(const PlacedGlyph& placed) {
    FT_Face face = placed.face->face.get();
    if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_COLOR) != 0) return {};
    // A glyph loaded as a bitmap is ready as it is; other formats are rendered first.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& glyph = face->glyph->bitmap;
    // Coverage is drawn pixel for pixel and never scaled, so grey glyphs are accepted just where
    // the face needs no scaling.
    if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY && placed.face->strikeScale == 1.0)
        return GlyphImage{GlyphKind::Coverage, glyph, CoverageBox(face->glyph)};
    // Sampling reads four bytes a pixel and needs at least one pixel, so other formats and empty
    // pictures draw nothing.
    if (glyph.pixel_mode != FT_PIXEL_MODE_BGRA || glyph.width == 0 || glyph.rows == 0) return {};
    return GlyphImage{GlyphKind::Picture, glyph, PictureBox(face->glyph, placed.face->strikeScale)};
}

}  // namespace

GlyphImage RenderGlyph(const PlacedGlyph& placed, GlyphCache& cache, int pixelSize) {
    if (placed.face->colour) return RenderColour(placed);
    // Glyphs stand on whole pixels: each is rendered at no offset.
    const std::optional<GlyphCoverage> coverage =
        cache.Find(GlyphCache::Key{placed.face->number, pixelSize, placed.glyph, 0}, [&placed]() -> std::optional<GlyphCoverage> {
            // The pixels still lie in the face's slot here; Find copies them before anything else
            // is loaded.
            const GlyphImage image = RenderOutline(placed);
            if (image.Kind != GlyphKind::Coverage) return std::nullopt;
            // GlyphCoverage counts Top upwards, so the sign is turned here and turned back in
            // CoverageImage.
            return GlyphCoverage{image.Box.Left, -image.Box.Top, static_cast<int>(image.Pixels.width),
                                 static_cast<int>(image.Pixels.rows), image.Pixels.pitch, image.Pixels.buffer};
        });
    return coverage ? CoverageImage(*coverage) : GlyphImage{};
}

// Borrows the coverage's buffer without copying it, so the image is valid no longer than the
// coverage is.
GlyphImage CoverageImage(const GlyphCoverage& coverage) {
    GlyphImage image{GlyphKind::Coverage, FT_Bitmap{}, Rect{coverage.Left, -coverage.Top, coverage.Left + coverage.Width,
                                                           -coverage.Top + coverage.Rows}};
    image.Pixels.rows = static_cast<unsigned>(coverage.Rows);
    image.Pixels.width = static_cast<unsigned>(coverage.Width);
    image.Pixels.pitch = coverage.Pitch;
    // FreeType's type has no const; the blending only reads it.
    image.Pixels.buffer = const_cast<unsigned char*>(coverage.Buffer);
    image.Pixels.num_grays = 256;
    image.Pixels.pixel_mode = FT_PIXEL_MODE_GRAY;
    return image;
}

}  // namespace quillon
