/*
 * Measures and draws single lines of text with FreeType, HarfBuzz and FriBidi. SetFont must come
 * first: it picks the faces and computes the metrics that the other methods read. A line is
 * decoded, given embedding levels and scripts, cut into runs of one face, put into visual order
 * and shaped into placed glyphs. TextWidth and TextOut share that path, so the measured width is
 * the width that is filled. Faces and fallback choices are cached until the next SetFont, and even
 * measuring may load a face, so one renderer serves one thread at a time.
 */
#include "platform/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fribidi.h>
#include <hb-cplusplus.hh>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Errors.h"
#include "platform/PlatformMessages.h"
#include "platform/FontMatcher.h"
#include "platform/Utf8.h"

namespace quillon {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// One face at the renderer's size, with its HarfBuzz font.
struct LoadedFace {
    // Declared before the HarfBuzz font, which is built on it and so is destroyed first.
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
    hb::unique_ptr<hb_font_t> font;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    FT_Pos extraAdvance = 0;  // 26.6; a synthesised bold glyph is this much wider
};

// The face pointer leads into Impl::loaded and holds only until SetFont clears that list.
struct PlacedGlyph {
    LoadedFace* face;
    unsigned glyph;
    FT_Pos x;  // 26.6, from the start of the line
    FT_Pos y;  // 26.6, up from the baseline
};

struct ShapedLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

// Runs of one face, one script and one embedding level.
struct Run {
    // Start and length count code points of the decoded line, not bytes; face is an index into
    // Impl::faces.
    std::size_t start;
    std::size_t length;
    std::size_t face;
    hb_script_t script;
    FriBidiLevel level;
};

// Rounds up, for a numerator of 0 or more and a positive denominator: 29200 / 2048 is 14.26 and
// gives 15.
int CeilDiv(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

// Rounds 26.6 units to the nearest pixel, halves upwards: 96 (1.5 pixels) gives 2, 95 gives 1 and
// -32 gives 0.
int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Marks and format characters belong to the character before them; FaceFor uses this to keep both
// in one face.
bool ClingsToPrevious(char32_t c) {
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// Common and inherited characters (blanks, digits, marks) take the script around them.
std::vector<hb_script_t> ResolveScripts(const std::u32string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        const bool real = script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
        if (real) last = script;
        scripts[i] = real ? script : last;
    }
    // The forward pass leaves characters before the first real script unset; going backwards they
    // take the script that follows. In "12 abc" the digits and the blank become Latin, while a
    // line of digits alone becomes Common.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID) scripts[i] = next;
        else next = scripts[i];
    }
    return scripts;
}

// Embedding levels in a left-to-right paragraph, as the platform's plain text output orders them.
std::vector<FriBidiLevel> BidiLevels(const std::u32string& text) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    // A return of 0 means that FriBidi failed; with level 0 throughout, the line is laid out from
    // left to right in its stored order.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
    }
    return levels;
}

// Reverses every stretch of runs at or above each level, from the highest level down to the
// lowest odd one.
void ReorderRuns(std::vector<Run>& runs) {
    int highest = 0;
    // With no odd level among the runs this stays above the highest level, and the loop below does
    // nothing.
    int lowestOdd = 1000;  // above any embedding level
    for (const Run& run : runs) {
        highest = std::max<int>(highest, run.level);
        if (run.level % 2 == 1) lowestOdd = std::min<int>(lowestOdd, run.level);
    }
    // Runs A B C D E with levels 0 1 2 1 0 show the effect: level 2 reverses C alone, level 1
    // turns B C D into D C B, and the line reads A D C B E. Only the runs move here; the glyphs
    // inside a right-to-left run are ordered by HarfBuzz.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < runs.size() && runs[end].level >= level) ++end;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
}

}  // namespace

// The state behind one font setting. SetFont fills it, Shape and DrawGlyph work from it, and Face
// and FaceFor add to the caches on the way.
struct TextRenderer::Impl {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;  // before the faces: destroyed after them
    std::optional<FaceList> faces;
    std::vector<std::unique_ptr<LoadedFace>> loaded;  // parallel to faces, loaded on first use
    // Remembers the search of FaceFor for each character, including the answer 0 when no fallback
    // has it.
    std::unordered_map<char32_t, std::size_t> fallbackFor;
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    int underlineOffset = 0;  // from the baseline down to the top of the underline
    int underlineThickness = 1;
    std::uint32_t colour = 0;

    Impl() {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) throw OutOfResources(platmsg::NoGlyphEngine);
        // FreeType's default TrueType hinting rounds each advance to whole pixels from the linear
        // advance, which is what the platform measures with for the metric-compatible faces (the
        // classic interpreter narrows Liberation Serif's "l" and "H" by a pixel at 12 points).
        library.reset(raw);
    }

    // Opens a face on first use, at the current pixelSize, which must therefore be set before the
    // call. The entry is stored only when complete, so a failed load leaves it empty. Each face
    // has its own heap object, so references to it stay good while others are loaded.
    LoadedFace& Face(std::size_t i) {
        if (loaded[i]) return *loaded[i];
        const FaceFile& file = (*faces)[i];
        FT_Face raw = nullptr;
        if (FT_New_Face(library.get(), file.Path.c_str(), file.Index, &raw) != 0) {
            throw InvalidGraphic(platmsg::CannotLoadFont(file.Path));
        }
        auto face = std::make_unique<LoadedFace>();
        face->face.reset(raw);
        // The width of 0 means the same as the height. The size must be set before the HarfBuzz
        // font is made, since that takes its scale from the face.
        FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize));
        face->font = hb::unique_ptr<hb_font_t>(hb_ft_font_create_referenced(raw));
        // The same flags as in DrawGlyph, so that advances are measured from the glyph shapes that
        // get drawn.
        hb_ft_font_set_load_flags(face->font.get(), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        face->syntheticBold = file.SyntheticBold;
        face->syntheticItalic = file.SyntheticItalic;
        if (file.SyntheticBold) {
            // The emboldening strength FreeType applies, widened to whole pixels as the platform does.
            const FT_Pos strength = FT_MulFix(raw->units_per_EM, raw->size->metrics.y_scale) / 24;
            // At 16 pixels the strength is 1024 / 24 = 42 units, which rounds to 64, one pixel; at
            // 48 pixels it is 128, two pixels. One pixel is the least.
            face->extraAdvance = std::max<FT_Pos>(64, (strength + 32) & ~63);
        }
        loaded[i] = std::move(face);
        return *loaded[i];
    }

    // The first face is asked through its own character map; a fallback is asked through the
    // FaceList, so it need not be opened for the question.
    bool FaceHas(std::size_t i, char32_t c) {
        return i == 0 ? FT_Get_Char_Index(Face(0).face.get(), c) != 0 : faces->HasChar(i, c);
    }

    // Picks the face for a character: the first face if it has it, then the previous character's
    // face for a mark, then the first fallback that has it.
    std::size_t FaceFor(char32_t c, std::optional<std::size_t> previous) {
        if (FaceHas(0, c)) return 0;
        // Splitting a mark from its base would put them into separate runs, which HarfBuzz could
        // not combine. After a character of face 0 the mark stays there even though that face
        // lacks it. This answer depends on the neighbour, so it is not cached.
        if (previous && ClingsToPrevious(c) && (*previous == 0 || faces->HasChar(*previous, c))) return *previous;
        const auto known = fallbackFor.find(c);
        if (known != fallbackFor.end()) return known->second;
        std::size_t chosen = 0;  // no face has it: the face's own missing-glyph shape
        for (std::size_t i = 1; i < faces->Count(); ++i) {
            if (faces->HasChar(i, c)) {
                chosen = i;
                break;
            }
        }
        fallbackFor.emplace(c, chosen);
        return chosen;
    }

    // Cuts the line into runs and returns them in visual order, with each start still pointing
    // into the text as stored. Two Latin letters followed by two Hebrew ones give a run at 0 of
    // length 2 and level 0, and a run at 2 of length 2 and level 1.
    std::vector<Run> Itemise(const std::u32string& text) {
        const std::vector<FriBidiLevel> levels = BidiLevels(text);
        const std::vector<hb_script_t> scripts = ResolveScripts(text);
        std::vector<Run> runs;
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t face = FaceFor(text[i], previous);
            previous = face;
            if (!runs.empty()) {
                Run& last = runs.back();
                // A run grows only while all three agree, since HarfBuzz shapes with one font, one
                // script and one direction at a time.
                if (last.face == face && last.script == scripts[i] && last.level == levels[i]) {
                    ++last.length;
                    continue;
                }
            }
            runs.push_back(Run{i, 1, face, scripts[i], levels[i]});
        }
        ReorderRuns(runs);
        return runs;
    }

    // Lays out a line from pen position 0, in 26.6 units. An empty line gives no glyphs and width
    // 0, and loads no face.
    ShapedLine Shape(const std::string& line) {
        ShapedLine shaped;
        const std::u32string text = DecodeUtf8(line);
        if (text.empty()) return shaped;
        // The platform's plain text output neither kerns nor forms optional ligatures.
        static const hb_feature_t features[] = {
            {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb::unique_ptr<hb_buffer_t> buffer(hb_buffer_create());
        const auto* codePoints = reinterpret_cast<const hb_codepoint_t*>(text.data());
        FT_Pos pen = 0;
        for (const Run& run : Itemise(text)) {
            LoadedFace& face = Face(run.face);
            hb_buffer_clear_contents(buffer.get());
            // The whole line is passed with the run's range, so that HarfBuzz sees the
            // neighbouring characters, which decide how Arabic letters join, yet shapes the run
            // alone.
            hb_buffer_add_codepoints(buffer.get(), codePoints, static_cast<int>(text.size()),
                                     static_cast<unsigned>(run.start), static_cast<int>(run.length));
            // Odd levels run from right to left. HarfBuzz returns such glyphs in visual order too,
            // so the pen moves the same way for both directions.
            hb_buffer_set_direction(buffer.get(), run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer.get(), run.script);
            hb_buffer_set_language(buffer.get(), hb_language_get_default());
            hb_shape(face.font.get(), buffer.get(), features, std::size(features));
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
            for (unsigned g = 0; g < count; ++g) {
                shaped.glyphs.push_back(
                    PlacedGlyph{&face, infos[g].codepoint, pen + positions[g].x_offset, positions[g].y_offset});
                // A glyph with no advance, such as a combining mark, gets no extra width, which
                // would push the following text away.
                pen += positions[g].x_advance + (positions[g].x_advance != 0 ? face.extraAdvance : 0);
            }
        }
        // Rounded once for the whole line, so that fractions do not add up from run to run.
        shaped.width = std::max(0, RoundPixels(pen));
        return shaped;
    }

    // Renders one glyph and blends it into the bitmap, clipped to the bitmap's edges. A glyph that
    // cannot be loaded or rendered is left out and the line goes on.
    void DrawGlyph(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline) {
        FT_Face face = placed.face->face.get();
        if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
        if (placed.face->syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
        if (placed.face->syntheticItalic) FT_GlyphSlot_Oblique(face->glyph);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& glyph = face->glyph->bitmap;
        const int left = originX + RoundPixels(placed.x) + face->glyph->bitmap_left;
        // FreeType counts upwards from the baseline and the bitmap downwards: with the baseline at
        // 15 and a bitmap_top of 11 the first row is 4.
        const int top = baseline - RoundPixels(placed.y) - face->glyph->bitmap_top;
        for (unsigned row = 0; row < glyph.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= bitmap.GetHeight()) continue;
            // Rows are pitch bytes apart, which may differ from the glyph's width.
            const unsigned char* coverage = glyph.buffer + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
            for (unsigned column = 0; column < glyph.width; ++column) {
                const int x = left + static_cast<int>(column);
                if (coverage[column] == 0 || x < 0 || x >= bitmap.GetWidth()) continue;
                bitmap.SetPixel(x, y, Blend(bitmap.GetPixel(x, y), coverage[column]));
            }
        }
    }

    // The font colour laid over a pixel with the given coverage (0 to 255).
    std::uint32_t Blend(std::uint32_t under, unsigned coverage) const {
        // Each channel is mixed alone, and the 127 rounds to the nearest value: 200 under a font
        // channel of 0 at coverage 128 gives (200 * 127 + 127) / 255 = 100. Coverage 255 gives the
        // font colour exactly.
        std::uint32_t result = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned back = (under >> shift) & 0xFF;
            const unsigned fore = (colour >> shift) & 0xFF;
            result |= ((back * (255 - coverage) + fore * coverage + 127) / 255) << shift;
        }
        return result;
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}
TextRenderer::~TextRenderer() = default;

// Converts points to pixels at 96 per inch, rounded to the nearest: 10 points give 13 and 11 give
// 15. A size of 0 counts as 12, and a negative size as its magnitude, negated in 64 bits because
// the lowest int has no positive counterpart.
int TextRenderer::PixelSize(int points) {
    std::int64_t magnitude = points == 0 ? 12 : points < 0 ? -static_cast<std::int64_t>(points) : points;
    return static_cast<int>(std::min<std::int64_t>((magnitude * 96 * 2 + 72) / 144, INT32_MAX));
}

void TextRenderer::SetFont(const Font& font) {
    const int pixelSize = PixelSize(font.Size);
    // Refused before anything changes, so the former font stays in use.
    if (pixelSize > MaxPixelSize) {
        throw InvalidGraphic(platmsg::FontSizeTooLarge(font.Size));
    }
    font_ = font;
    Impl& impl = *impl_;
    // Loaded faces carry the old size, and both caches are indexed by the old face list, so they
    // go before the new list arrives.
    impl.loaded.clear();
    impl.fallbackFor.clear();
    impl.faces.emplace(FontMatcher::Instance().Match(font.Name, font.Style.Bold, font.Style.Italic));
    impl.loaded.resize(impl.faces->Count());
    impl.pixelSize = pixelSize;
    impl.colour = font.Color & 0xFFFFFF;

    // Opens the first face at once, as the metrics come from it; pixelSize and the resized list
    // must be in place by now.
    FT_Face face = impl.Face(0).face.get();
    const std::int64_t em = face->units_per_EM;
    std::int64_t ascender = face->ascender;
    // FreeType gives the descender as a negative number below the baseline; the sign is turned to
    // match usWinDescent, which counts downwards.
    std::int64_t descender = -face->descender;
    // When the font has an OS/2 table, its Windows metrics replace the general ones.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    impl.ascent = std::max(0, CeilDiv(ascender * pixelSize, em));
    impl.descent = std::max(0, CeilDiv(descender * pixelSize, em));
    // FreeType gives the underline's centre line and thickness in font units.
    impl.underlineThickness = std::max(1, static_cast<int>((face->underline_thickness * pixelSize + em / 2) / em));
    // The position is negative below the baseline, hence the sign. With 1000 units per em,
    // position -100, thickness 50 and 16 pixels, the centre is 2, the thickness 1 and the offset
    // 2.
    const auto centre = static_cast<int>((-face->underline_position * pixelSize + em / 2) / em);
    impl.underlineOffset = centre - impl.underlineThickness / 2;
}

int TextRenderer::TextWidth(const std::string& line) { return impl_->Shape(line).width; }

int TextRenderer::TextHeight() const { return impl_->ascent + impl_->descent; }

int TextRenderer::Ascent() const { return impl_->ascent; }

// x and y are the top left corner of the line's box, not the baseline. The box is filled first
// because the glyph edges blend with what lies beneath them; the underline goes over both.
void TextRenderer::TextOut(Bitmap& bitmap, int x, int y, const std::string& line, std::uint32_t fillColour) {
    Impl& impl = *impl_;
    const ShapedLine shaped = impl.Shape(line);
    // A line of marks alone can have width 0 and still have glyphs to draw.
    if (shaped.width == 0 && shaped.glyphs.empty()) return;
    bitmap.FillRect(Rect{x, y, x + shaped.width, y + TextHeight()}, fillColour);
    const int baseline = y + impl.ascent;
    for (const PlacedGlyph& glyph : shaped.glyphs) impl.DrawGlyph(bitmap, glyph, x, baseline);
    if (font_.Style.Underline) {
        // Keeps the underline inside the box: with y 0, height 18, baseline 15, offset 4 and
        // thickness 1 it moves from row 19 up to row 17, the last one.
        const int top = std::min(baseline + impl.underlineOffset, y + TextHeight() - impl.underlineThickness);
        bitmap.FillRect(Rect{x, top, x + shaped.width, top + impl.underlineThickness}, impl.colour);
    }
}

}  // namespace quillon
