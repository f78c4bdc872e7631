#pragma once
// One font file opened by FreeType at one pixel size, with the HarfBuzz font that shapes with it:
// an outline face (text glyphs in the font colour) or a colour face (emoji pictures).

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-cplusplus.hh>
#include <hb.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Notifications.h"
#include "platform/text/FontMatcher.h"

namespace quillon {

struct FreeTypeLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, FreeTypeLibraryDeleter>;

// Whole pixels of a 26.6 distance, halves up.
inline int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

struct LoadedFace {
    std::unique_ptr<FT_FaceRec_, FreeTypeFaceDeleter> face;
    hb::unique_ptr<hb_font_t> font;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    FT_Pos extraAdvance = 0;  // 26.6; a synthesised bold glyph is this much wider
    // A colour face: glyphs keep their own colours, drawn from a bitmap strike scaled by
    // strikeScale (1 for a face that renders at any size).
    bool colour = false;
    double strikeScale = 1.0;
    // Where each glyph drawn so far can paint, from its pixel origin; found by rendering it once.
    std::unordered_map<unsigned, Rect> inkBoxes;
    std::uint64_t number = 0;  // the renderer's own, never reused: its glyphs' key in the cache
};

// An outline face at the size, with the bold and slant the file lacks synthesised; a file that
// does not load or size fails with InvalidGraphic.
std::unique_ptr<LoadedFace> LoadOutlineFace(FT_Library library, const FaceFile& file, int pixelSize);
// A colour face at the size. A face of bitmap strikes uses the strike closest above the size
// (else the largest) and scales its pictures; its advances come from its metrics tables.
std::unique_ptr<LoadedFace> LoadColourFace(FT_Library library, const FaceFile& file, int pixelSize);

}  // namespace quillon
