/*
 * Opens a font file with FreeType, sets it to one pixel size and pairs it with a HarfBuzz font
 * that gives positions in the same 26.6 units. Outline faces shape through FreeType at the size
 * set on the face, while colour faces shape from the font's tables, because the bitmaps that draw
 * them may have another size. Any failure throws InvalidGraphic, and the partly built face is
 * released by its owners.
 */
#include "platform/text/LoadedFace.h"

#include <hb-ft.h>

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/text/TextMessages.h"

namespace quillon {

namespace {

std::unique_ptr<LoadedFace> OpenFace(FT_Library library, const FaceFile& file) {
    FT_Face raw = nullptr;
    if (FT_New_Face(library, file.Path.c_str(), file.Index, &raw) != 0) {
        throw InvalidGraphic(platmsg::CannotLoadFont(file.Path));
    }
    auto face = std::make_unique<LoadedFace>();
    face->face.reset(raw);
    return face;
}

}  // namespace

std::unique_ptr<LoadedFace> LoadOutlineFace(FT_Library library, const FaceFile& file, int pixelSize) {
    std::unique_ptr<LoadedFace> face = OpenFace(library, file);
    FT_Face raw = face->face.get();
    // The size must be set before the HarfBuzz font is made, which takes its scale from the
    // FreeType face.
    if (FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
    }
    face->font = hb::unique_ptr<hb_font_t>(hb_ft_font_create_referenced(raw));
    // Embedded bitmaps are ruled out so that advances come from the outlines.
    hb_ft_font_set_load_flags(face->font.get(), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    face->syntheticBold = file.SyntheticBold;
    face->syntheticItalic = file.SyntheticItalic;
    if (file.SyntheticBold) {
        // The emboldening strength FreeType applies, widened to whole pixels as the platform does.
        const FT_Pos strength = FT_MulFix(raw->units_per_EM, raw->size->metrics.y_scale) / 24;
        // Rounded to whole pixels, but at least one: at 40 pixels the strength is 2560 / 24 = 106,
        // which becomes 128, or 2 pixels; at 10 pixels 26 would round to 0 and becomes 64.
        face->extraAdvance = std::max<FT_Pos>(64, (strength + 32) & ~63);
    }
    return face;
}

std::unique_ptr<LoadedFace> LoadColourFace(FT_Library library, const FaceFile& file, int pixelSize) {
    std::unique_ptr<LoadedFace> face = OpenFace(library, file);
    FT_Face raw = face->face.get();
    face->colour = true;
    if (FT_IS_SCALABLE(raw) && FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        face->strikeScale = 1.0;
    } else if (raw->num_fixed_sizes > 0) {
        int best = 0;
        for (int s = 1; s < raw->num_fixed_sizes; ++s) {
            const FT_Pos size = raw->available_sizes[s].y_ppem, chosen = raw->available_sizes[best].y_ppem;
            const FT_Pos wanted = FT_Pos{pixelSize} << 6;
            const bool above = size >= wanted, chosenAbove = chosen >= wanted;
            // For 32 pixels and strikes of 20, 40 and 109, the search starts at 20, moves to 40 as
            // the first one large enough, and stays there since 109 is further above.
            if ((above && (!chosenAbove || size < chosen)) || (!above && !chosenAbove && size > chosen)) best = s;
        }
        if (FT_Select_Size(raw, best) != 0) throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
        // Strike sizes are 26.6, hence the 64: a 40 pixel strike wanted at 32 gives 0.8.
        face->strikeScale = static_cast<double>(pixelSize) * 64.0 / static_cast<double>(raw->available_sizes[best].y_ppem);
    } else {
        throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
    }
    // Shaped from the font's own tables at the wanted size, whatever strike draws it.
    hb::unique_ptr<hb_face_t> hbFace(hb_ft_face_create_referenced(raw));
    face->font = hb::unique_ptr<hb_font_t>(hb_font_create(hbFace.get()));
    // A scale of 64 units per pixel makes the advances 26.6, like those of outline faces, so both
    // kinds can share a line.
    hb_font_set_scale(face->font.get(), pixelSize * 64, pixelSize * 64);
    hb_font_set_ppem(face->font.get(), static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
    return face;
}

}  // namespace quillon
