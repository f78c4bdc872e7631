/*
 * Builds the widened glyph wholly in the constructor: load, embolden or slant, stroke, render. A
 * step that fails returns early and leaves the image at GlyphKind::None, while Rendered frees
 * whatever had been made by then. The image borrows its pixels from Rendered's glyph, which is why
 * both live in one object.
 */
#include "platform/text/GlyphOutline.h"

#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

namespace quillon {

struct OutlinedGlyph::Rendered {
    FT_Glyph glyph = nullptr;
    FT_Stroker stroker = nullptr;
    ~Rendered() {
        if (glyph) FT_Done_Glyph(glyph);
        if (stroker) FT_Stroker_Done(stroker);
    }
};

OutlinedGlyph::OutlinedGlyph(const PlacedGlyph& placed, int width) : rendered_(std::make_unique<Rendered>()) {
    if (width <= 0 || placed.missing || placed.face->colour) return;
    FT_Face face = placed.face->face.get();
    if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    // The synthetic styles change the outline in the slot, so they must come before it is copied
    // out, or the border would follow the plain shape.
    if (placed.face->syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
    if (placed.face->syntheticItalic) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Get_Glyph(face->glyph, &rendered_->glyph) != 0) return;
    if (FT_Stroker_New(face->glyph->library, &rendered_->stroker) != 0) return;
    // The radius is in sixty-fourths of a pixel: a width of 2 becomes 128.
    FT_Stroker_Set(rendered_->stroker, static_cast<FT_Fixed>(width) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border of every contour, filled: the glyph grown by the width all round, its
    // counters shrunk by as much.
    if (FT_Glyph_StrokeBorder(&rendered_->glyph, rendered_->stroker, false, true) != 0) return;
    // The last argument has FreeType destroy the outline glyph and put the bitmap glyph in its
    // place, so the cast below holds just after success, and one FT_Done_Glyph still suffices.
    if (FT_Glyph_To_Bitmap(&rendered_->glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) return;
    const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(rendered_->glyph);
    image_ = GlyphImage{GlyphKind::Coverage, bitmap->bitmap,
                        Rect{bitmap->left, -bitmap->top, bitmap->left + static_cast<int>(bitmap->bitmap.width),
                             -bitmap->top + static_cast<int>(bitmap->bitmap.rows)}};
}

OutlinedGlyph::~OutlinedGlyph() = default;

}  // namespace quillon
