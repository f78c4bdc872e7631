#include "platform/text/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fribidi.h>
#include <hb-cplusplus.hh>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/text/TextMessages.h"
#include "platform/text/EmojiPresentation.h"
#include "platform/text/FontMatcher.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/InvisibleCharacters.h"
#include "platform/core/Utf8.h"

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
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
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

// Face numbers from here on stand for the installed colour faces, in FontMatcher's order.
constexpr std::size_t ColourFaceBase = std::size_t{1} << 20;

struct PlacedGlyph {
    LoadedFace* face;
    unsigned glyph;
    FT_Pos x;  // 26.6, from the start of the line
    FT_Pos y;  // 26.6, up from the baseline
    FT_Pos advance;
    bool missing;  // no glyph for a visible character (no installed face has it): drawn as a box
};

struct ShapedLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

// Runs of one face, one script and one embedding level.
struct Run {
    std::size_t start;
    std::size_t length;
    std::size_t face;
    hb_script_t script;
    FriBidiLevel level;
};

int CeilDiv(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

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
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
    }
    return levels;
}

// Reverses every stretch of runs at or above each level, from the highest level down to the
// lowest odd one.
void ReorderRuns(std::vector<Run>& runs) {
    int highest = 0;
    int lowestOdd = 1000;  // above any embedding level
    for (const Run& run : runs) {
        highest = std::max<int>(highest, run.level);
        if (run.level % 2 == 1) lowestOdd = std::min<int>(lowestOdd, run.level);
    }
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

// Samples a premultiplied BGRA bitmap at target pixels of stepX x stepY source pixels each.
struct ColourSample {
    const FT_Bitmap& source;
    double stepX, stepY;

    double Channel(int x, int y, int c) const {
        x = std::clamp(x, 0, static_cast<int>(source.width) - 1);
        y = std::clamp(y, 0, static_cast<int>(source.rows) - 1);
        return source.buffer[static_cast<std::ptrdiff_t>(y) * source.pitch + 4 * x + c];
    }

    std::array<double, 4> At(int column, int row) const {
        std::array<double, 4> sum{};
        if (stepX <= 1.0 && stepY <= 1.0) {
            // Growing: bilinear between the four nearest source pixels.
            const double sx = (column + 0.5) * stepX - 0.5, sy = (row + 0.5) * stepY - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c)
                sum[static_cast<std::size_t>(c)] =
                    (Channel(x0, y0, c) * (1 - fx) + Channel(x0 + 1, y0, c) * fx) * (1 - fy) +
                    (Channel(x0, y0 + 1, c) * (1 - fx) + Channel(x0 + 1, y0 + 1, c) * fx) * fy;
            return sum;
        }
        // Shrinking: every source pixel weighs by the part of it the target pixel covers.
        const double x0 = column * stepX, x1 = x0 + stepX, y0 = row * stepY, y1 = y0 + stepY;
        double area = 0;
        for (int y = static_cast<int>(y0); y < y1 && y < static_cast<int>(source.rows); ++y) {
            const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
            for (int x = static_cast<int>(x0); x < x1 && x < static_cast<int>(source.width); ++x) {
                const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += w * Channel(x, y, c);
                area += w;
            }
        }
        if (area > 0)
            for (double& v : sum) v /= area;
        return sum;
    }
};

}  // namespace

// The faces of one font (family, style, size) with its metrics. A renderer keeps the fonts it
// has used, so that one drawing many images loads, sizes and shapes with each face only once.
using SizedFontKey = std::tuple<std::string, bool, bool, int>;  // family, bold, italic, pixel size

struct SizedFont {
    SizedFontKey key;
    std::optional<FaceList> faces;
    std::vector<LoadedFace*> loaded;  // parallel to faces, loaded on first use; the renderer's
    std::unordered_map<char32_t, std::size_t> fallbackFor;
    std::set<char32_t> missing;  // visible characters no face has, drawn as boxes
    std::vector<LoadedFace*> colourLoaded;  // the colour faces, loaded on first use; the renderer's
    std::unordered_map<char32_t, std::optional<std::size_t>> colourFaceFor;
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    int underlineOffset = 0;  // from the baseline down to the top of the underline
    int underlineThickness = 1;
};

// More fonts than one job uses; past it the kept fonts are dropped all at once.
constexpr std::size_t KeptFonts = 16;

struct TextRenderer::Impl {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;  // before the faces: destroyed after them
    std::map<SizedFontKey, std::unique_ptr<SizedFont>> fonts;
    using FaceFileKey = std::tuple<std::string, int, bool, bool, bool, int>;  // path, index, bold, italic, colour, size
    std::map<FaceFileKey, std::unique_ptr<LoadedFace>> sharedFaces;  // see SharedFace
    SizedFont* current = nullptr;
    std::uint32_t colour = 0;
    std::set<char32_t> metMissing;  // characters drawn as boxes since the font was last set
    FontMatcher& matcher;
    GlyphCache glyphs;
    std::uint64_t facesLoaded = 0;

    explicit Impl(FontMatcher& source) : matcher(source) {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) throw OutOfResources(platmsg::NoGlyphEngine);
        // FreeType's default TrueType hinting rounds each advance to whole pixels from the linear
        // advance, which is what the platform measures with for the metric-compatible faces (the
        // classic interpreter narrows Liberation Serif's "l" and "H" by a pixel at 12 points).
        library.reset(raw);
    }

    ~Impl() {
        current = nullptr;
        fonts.clear();
        sharedFaces.clear();  // the faces go before the library
    }

    LoadedFace& Face(std::size_t i) {
        if (i >= ColourFaceBase) return ColourFace(i - ColourFaceBase);
        SizedFont& sized = *current;
        if (sized.loaded[i]) return *sized.loaded[i];
        const FaceFile& file = (*sized.faces)[i];
        sized.loaded[i] = &SharedFace(file, false, sized.pixelSize, [&] { return LoadFace(file, sized.pixelSize); });
        return *sized.loaded[i];
    }

    // One face of a file at a size, shared by every font of the renderer that resolves to it (in a
    // batch, many names of one file): loaded, sized and shaped with once.
    LoadedFace& SharedFace(const FaceFile& file, bool colourFace, int pixelSize,
                           const std::function<std::unique_ptr<LoadedFace>()>& load) {
        const FaceFileKey key{file.Path, file.Index, file.SyntheticBold, file.SyntheticItalic, colourFace, pixelSize};
        auto known = sharedFaces.find(key);
        if (known == sharedFaces.end()) known = sharedFaces.emplace(key, load()).first;
        return *known->second;
    }

    std::unique_ptr<LoadedFace> LoadFace(const FaceFile& file, int pixelSize) {
        FT_Face raw = nullptr;
        if (FT_New_Face(library.get(), file.Path.c_str(), file.Index, &raw) != 0) {
            throw InvalidGraphic(platmsg::CannotLoadFont(file.Path));
        }
        auto face = std::make_unique<LoadedFace>();
        face->face.reset(raw);
        face->number = ++facesLoaded;
        if (FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
        }
        face->font = hb::unique_ptr<hb_font_t>(hb_ft_font_create_referenced(raw));
        hb_ft_font_set_load_flags(face->font.get(), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        face->syntheticBold = file.SyntheticBold;
        face->syntheticItalic = file.SyntheticItalic;
        if (file.SyntheticBold) {
            // The emboldening strength FreeType applies, widened to whole pixels as the platform does.
            const FT_Pos strength = FT_MulFix(raw->units_per_EM, raw->size->metrics.y_scale) / 24;
            face->extraAdvance = std::max<FT_Pos>(64, (strength + 32) & ~63);
        }
        return face;
    }

    // A colour face at the font's size. A face of bitmap strikes uses the strike closest above the
    // size (else the largest) and scales its pictures; its advances come from its metrics tables.
    LoadedFace& ColourFace(std::size_t j) {
        SizedFont& sized = *current;
        if (sized.colourLoaded.size() <= j) sized.colourLoaded.resize(j + 1);
        if (sized.colourLoaded[j]) return *sized.colourLoaded[j];
        const FaceFile& file = matcher.ColourFaces()[j];
        sized.colourLoaded[j] = &SharedFace(file, true, sized.pixelSize, [&] { return LoadColourFace(file, sized.pixelSize); });
        return *sized.colourLoaded[j];
    }

    std::unique_ptr<LoadedFace> LoadColourFace(const FaceFile& file, int pixelSize) {
        FT_Face raw = nullptr;
        if (FT_New_Face(library.get(), file.Path.c_str(), file.Index, &raw) != 0) {
            throw InvalidGraphic(platmsg::CannotLoadFont(file.Path));
        }
        auto face = std::make_unique<LoadedFace>();
        face->face.reset(raw);
        face->number = ++facesLoaded;
        face->colour = true;
        if (FT_IS_SCALABLE(raw) && FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
            face->strikeScale = 1.0;
        } else if (raw->num_fixed_sizes > 0) {
            int best = 0;
            for (int s = 1; s < raw->num_fixed_sizes; ++s) {
                const FT_Pos size = raw->available_sizes[s].y_ppem, chosen = raw->available_sizes[best].y_ppem;
                const FT_Pos wanted = FT_Pos{pixelSize} << 6;
                const bool above = size >= wanted, chosenAbove = chosen >= wanted;
                if ((above && (!chosenAbove || size < chosen)) || (!above && !chosenAbove && size > chosen)) best = s;
            }
            if (FT_Select_Size(raw, best) != 0) throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
            face->strikeScale = static_cast<double>(pixelSize) * 64.0 / static_cast<double>(raw->available_sizes[best].y_ppem);
        } else {
            throw InvalidGraphic(platmsg::FontSizeNotSet(file.Path, pixelSize));
        }
        // Shaped from the font's own tables at the wanted size, whatever strike draws it.
        hb::unique_ptr<hb_face_t> hbFace(hb_ft_face_create_referenced(raw));
        face->font = hb::unique_ptr<hb_font_t>(hb_font_create(hbFace.get()));
        hb_font_set_scale(face->font.get(), pixelSize * 64, pixelSize * 64);
        hb_font_set_ppem(face->font.get(), static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
        return face;
    }

    // The first colour face that has the character; none without colour faces.
    std::optional<std::size_t> ColourFaceFor(char32_t c) {
        const auto known = current->colourFaceFor.find(c);
        if (known != current->colourFaceFor.end()) return known->second;
        std::optional<std::size_t> chosen;
        const FaceList& faces = matcher.ColourFaces();
        for (std::size_t j = 0; j < faces.Count() && !chosen; ++j)
            if (faces.HasChar(j, c)) chosen = ColourFaceBase + j;
        current->colourFaceFor.emplace(c, chosen);
        return chosen;
    }

    // A face list remembered from an earlier run names the face alone; the fallbacks are looked
    // up the first time a character needs one.
    const FaceList& Fallbacks() {
        SizedFont& sized = *current;
        if (!sized.faces->Complete()) {
            const auto& [family, bold, italic, pixelSize] = sized.key;
            FaceList all = matcher.MatchAll(family, bold, italic);
            LoadedFace* first = (all[0] == (*sized.faces)[0]) ? sized.loaded[0] : nullptr;
            sized.faces.emplace(std::move(all));
            sized.loaded.clear();
            sized.loaded.resize(sized.faces->Count());
            sized.loaded[0] = first;
        }
        return *sized.faces;
    }

    bool FaceHas(std::size_t i, char32_t c) {
        return i == 0 ? FT_Get_Char_Index(Face(0).face.get(), c) != 0 : Fallbacks().HasChar(i, c);
    }

    // The first fallback face that has the character, 0 when none has; a visible character no
    // face has is noted as missing.
    std::size_t FallbackFor(char32_t c) {
        const auto known = current->fallbackFor.find(c);
        if (known != current->fallbackFor.end()) return known->second;
        const FaceList& faces = Fallbacks();
        std::optional<std::size_t> chosen;
        for (std::size_t i = 1; i < faces.Count() && !chosen; ++i) {
            if (faces.HasChar(i, c)) chosen = i;
        }
        // A character only a colour face has is drawn in its colours.
        if (!chosen && !IsInvisibleCharacter(c)) chosen = ColourFaceFor(c);
        if (!chosen && !IsInvisibleCharacter(c)) current->missing.insert(c);
        current->fallbackFor.emplace(c, chosen.value_or(0));
        return chosen.value_or(0);
    }

    std::size_t FaceFor(const std::u32string& text, std::size_t at, std::optional<std::size_t> previous) {
        const char32_t c = text[at];
        // Selectors, joiners, skin tones and tags stay with the picture they belong to.
        constexpr char32_t Joiner = 0x200D;
        if (previous && *previous >= ColourFaceBase && (ClingsToPrevious(c) || text[at - 1] == Joiner)) {
            if (ColourFaceFor(c) == previous || ClingsToPrevious(c)) return *previous;
        }
        if (WantsColourPicture(text, at)) {
            if (const std::optional<std::size_t> colour = ColourFaceFor(c)) return *colour;
        }
        if (FaceHas(0, c)) return 0;
        const std::size_t fallback = FallbackFor(c);
        // A mark stays with its base's face, which may compose the two into one glyph.
        if (previous && ClingsToPrevious(c) && (*previous == 0 || Fallbacks().HasChar(*previous, c))) return *previous;
        return fallback;
    }

    // Makes the font current, measuring it the first time it is used.
    void Select(const Font& wanted, int pixelSize) {
        colour = wanted.Color & 0xFFFFFF;
        const SizedFontKey key{wanted.Name, wanted.Style.Bold, wanted.Style.Italic, pixelSize};
        if (const auto kept = fonts.find(key); kept != fonts.end()) {
            current = kept->second.get();
            return;
        }
        if (fonts.size() >= KeptFonts) {
            current = nullptr;
            fonts.clear();
            sharedFaces.clear();
        }
        auto sized = std::make_unique<SizedFont>();
        sized->key = key;
        sized->faces.emplace(matcher.Match(wanted.Name, wanted.Style.Bold, wanted.Style.Italic));
        sized->loaded.resize(sized->faces->Count());
        sized->pixelSize = pixelSize;
        current = sized.get();
        try {
            Measure();
        } catch (...) {
            current = nullptr;
            throw;
        }
        fonts.emplace(key, std::move(sized));
    }

    void Measure() {
        SizedFont& sized = *current;
        FT_Face face = Face(0).face.get();
        const int pixelSize = sized.pixelSize;
        const std::int64_t em = face->units_per_EM;
        std::int64_t ascender = face->ascender;
        std::int64_t descender = -face->descender;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
            ascender = os2->usWinAscent;
            descender = os2->usWinDescent;
        }
        sized.ascent = std::max(0, CeilDiv(ascender * pixelSize, em));
        sized.descent = std::max(0, CeilDiv(descender * pixelSize, em));
        // FreeType gives the underline's centre line and thickness in font units.
        sized.underlineThickness = std::max(1, static_cast<int>((face->underline_thickness * pixelSize + em / 2) / em));
        const auto centre = static_cast<int>((-face->underline_position * pixelSize + em / 2) / em);
        sized.underlineOffset = centre - sized.underlineThickness / 2;
    }

    std::vector<Run> Itemise(const std::u32string& text) {
        const std::vector<FriBidiLevel> levels = BidiLevels(text);
        const std::vector<hb_script_t> scripts = ResolveScripts(text);
        std::vector<Run> runs;
        std::optional<std::size_t> previous;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t face = FaceFor(text, i, previous);
            previous = face;
            if (!runs.empty()) {
                Run& last = runs.back();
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

    ShapedLine Shape(const std::u32string& text) {
        ShapedLine shaped;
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
            hb_buffer_add_codepoints(buffer.get(), codePoints, static_cast<int>(text.size()),
                                     static_cast<unsigned>(run.start), static_cast<int>(run.length));
            hb_buffer_set_direction(buffer.get(), run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer.get(), run.script);
            hb_buffer_set_language(buffer.get(), hb_language_get_default());
            // Each glyph keeps the character it stands for, also inside a cluster of several (a
            // flag, an emoji with a skin tone, a letter with marks), so that every character no
            // face has is known by its glyph.
            hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
            hb_shape(face.font.get(), buffer.get(), features, std::size(features));
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
            for (unsigned g = 0; g < count; ++g) {
                const char32_t c = text[infos[g].cluster];
                // A face's own missing-glyph shape may be blank; a visible character must never vanish.
                const bool lacking = infos[g].codepoint == 0 && !IsInvisibleCharacter(c);
                if (lacking && current->missing.contains(c)) metMissing.insert(c);
                shaped.glyphs.push_back(PlacedGlyph{&face, infos[g].codepoint, pen + positions[g].x_offset,
                                                    positions[g].y_offset, positions[g].x_advance, lacking});
                pen += positions[g].x_advance + (positions[g].x_advance != 0 ? face.extraAdvance : 0);
            }
        }
        shaped.width = std::max(0, RoundPixels(pen));
        return shaped;
    }

    // An outlined box in the glyph's advance, from the baseline up to most of the ascent: many
    // faces' own missing-glyph shape is blank, and a character must never vanish unseen.
    Rect MissingBox(const PlacedGlyph& placed, int originX, int baseline) const {
        const int left = originX + RoundPixels(placed.x) + 1;
        const int right = std::max(left + 3, originX + RoundPixels(placed.x + placed.advance) - 1);
        return Rect{left, baseline - std::max(3, current->ascent * 7 / 10), right, baseline};
    }

    void DrawMissingBox(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
        const Rect box = MissingBox(placed, originX, baseline);
        const int t = std::max(1, current->pixelSize / 20);
        const auto fill = [&](int x0, int y0, int x1, int y1) {
            for (int y = std::max(clip.Top, y0); y < std::min(y1, clip.Bottom); ++y) {
                for (int x = std::max(clip.Left, x0); x < std::min(x1, clip.Right); ++x) bitmap.SetPixel(x, y, colour);
            }
        };
        fill(box.Left, box.Top, box.Right, box.Top + t);
        fill(box.Left, box.Bottom - t, box.Right, box.Bottom);
        fill(box.Left, box.Top, box.Left + t, box.Bottom);
        fill(box.Right - t, box.Top, box.Right, box.Bottom);
    }

    // The glyph loaded and rendered for drawing; false when it draws nothing.
    static bool LoadOutline(const PlacedGlyph& placed) {
        FT_Face face = placed.face->face.get();
        if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
        if (placed.face->syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
        if (placed.face->syntheticItalic) FT_GlyphSlot_Oblique(face->glyph);
        return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    }

    enum class ColourGlyphKind { None, Coverage, Picture };
    // A colour face's glyph loaded for drawing: as coverage (a glyph without colours of its own,
    // unscaled), as a picture, or nothing.
    static ColourGlyphKind LoadColour(const PlacedGlyph& placed) {
        FT_Face face = placed.face->face.get();
        if (FT_Load_Glyph(face, placed.glyph, FT_LOAD_COLOR) != 0) return ColourGlyphKind::None;
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return ColourGlyphKind::None;
        const FT_Bitmap& glyph = face->glyph->bitmap;
        if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY && placed.face->strikeScale == 1.0) return ColourGlyphKind::Coverage;
        if (glyph.pixel_mode != FT_PIXEL_MODE_BGRA || glyph.width == 0 || glyph.rows == 0) return ColourGlyphKind::None;
        return ColourGlyphKind::Picture;
    }

    // Where the loaded glyph's coverage lies from its pixel origin.
    static Rect CoverageBox(const FT_GlyphSlot slot) {
        return Rect{slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + static_cast<int>(slot->bitmap.width),
                    -slot->bitmap_top + static_cast<int>(slot->bitmap.rows)};
    }

    // Where the loaded colour picture lies from its pixel origin, scaled to the size.
    static Rect PictureBox(const FT_GlyphSlot slot, double s) {
        const int width = std::max(1, static_cast<int>(slot->bitmap.width * s + 0.5));
        const int height = std::max(1, static_cast<int>(slot->bitmap.rows * s + 0.5));
        const int left = static_cast<int>(slot->bitmap_left * s + 0.5);
        const int top = -static_cast<int>(slot->bitmap_top * s + 0.5);
        return Rect{left, top, left + width, top + height};
    }

    // The pixel origin of a glyph of the line drawn from originX on the baseline.
    static std::pair<int, int> Origin(const PlacedGlyph& placed, int originX, int baseline) {
        return {originX + RoundPixels(placed.x), baseline - RoundPixels(placed.y)};
    }

    // Every pixel drawing the glyph can change.
    Rect GlyphBox(const PlacedGlyph& placed, int originX, int baseline) {
        if (placed.missing) return MissingBox(placed, originX, baseline);
        auto known = placed.face->inkBoxes.find(placed.glyph);
        if (known == placed.face->inkBoxes.end()) {
            Rect box;
            FT_GlyphSlot slot = placed.face->face->glyph;
            if (!placed.face->colour) {
                if (LoadOutline(placed)) box = CoverageBox(slot);
            } else {
                const ColourGlyphKind kind = LoadColour(placed);
                if (kind == ColourGlyphKind::Coverage) box = CoverageBox(slot);
                if (kind == ColourGlyphKind::Picture) box = PictureBox(slot, placed.face->strikeScale);
            }
            known = placed.face->inkBoxes.emplace(placed.glyph, box).first;
        }
        const auto [x, y] = Origin(placed, originX, baseline);
        const Rect& r = known->second;
        return Rect{x + r.Left, y + r.Top, x + r.Right, y + r.Bottom};
    }

    void DrawGlyph(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
        if (placed.missing) return DrawMissingBox(bitmap, placed, originX, baseline, clip);
        if (placed.face->colour) return DrawColourGlyph(bitmap, placed, originX, baseline, clip);
        // Glyphs stand on whole pixels: each is rendered at no offset.
        const std::optional<GlyphCoverage> coverage =
            glyphs.Find(GlyphCache::Key{placed.face->number, current->pixelSize, placed.glyph, 0}, [&placed] {
                return LoadOutline(placed) ? std::optional(CoverageOf(placed.face->face->glyph)) : std::nullopt;
            });
        const auto [x, y] = Origin(placed, originX, baseline);
        if (coverage) DrawCoverage(bitmap, *coverage, x, y, clip, colour);
    }

    // The coverage of a rendered grey-level glyph.
    static GlyphCoverage CoverageOf(const FT_GlyphSlot slot) {
        const FT_Bitmap& b = slot->bitmap;
        return GlyphCoverage{slot->bitmap_left, slot->bitmap_top, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch, b.buffer};
    }

    // A glyph in its own colours: the strike's premultiplied picture scaled to the size (the
    // average over each target pixel's area when shrinking, bilinear when growing) and laid over
    // the pixels beneath, so its edges blend with the background as the text's do.
    void DrawColourGlyph(Bitmap& bitmap, const PlacedGlyph& placed, int originX, int baseline, const Rect& clip) {
        const ColourGlyphKind kind = LoadColour(placed);
        if (kind == ColourGlyphKind::None) return;
        const FT_GlyphSlot slot = placed.face->face->glyph;
        const auto [x0, y0] = Origin(placed, originX, baseline);
        // A glyph of a colour face that has no colours of its own is drawn like text.
        if (kind == ColourGlyphKind::Coverage) return DrawCoverage(bitmap, CoverageOf(slot), x0, y0, clip, colour);
        const FT_Bitmap& glyph = slot->bitmap;
        const Rect box = PictureBox(slot, placed.face->strikeScale);
        const int width = box.Width(), height = box.Height();
        const ColourSample sample{glyph, static_cast<double>(glyph.width) / width, static_cast<double>(glyph.rows) / height};
        for (int row = 0; row < height; ++row) {
            const int y = y0 + box.Top + row;
            if (y < clip.Top || y >= clip.Bottom) continue;
            for (int column = 0; column < width; ++column) {
                const int x = x0 + box.Left + column;
                if (x < clip.Left || x >= clip.Right) continue;
                const std::array<double, 4> bgra = sample.At(column, row);
                if (bgra[3] <= 0.0) continue;
                const std::uint32_t under = bitmap.GetPixel(x, y);
                std::uint32_t result = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    const int shift = 16 - 8 * channel;  // blue, green, red
                    const double back = (under >> shift) & 0xFF;
                    const double value = bgra[static_cast<std::size_t>(channel)] + back * (1.0 - bgra[3] / 255.0);
                    result |= static_cast<std::uint32_t>(std::clamp(value + 0.5, 0.0, 255.0)) << shift;
                }
                bitmap.SetPixel(x, y, result);
            }
        }
    }
};

TextRenderer::TextRenderer() : TextRenderer(FontMatcher::Instance()) {}
TextRenderer::TextRenderer(FontMatcher& matcher) : impl_(std::make_unique<Impl>(matcher)) {}
TextRenderer::~TextRenderer() = default;

int TextRenderer::PixelSize(int points) {
    std::int64_t magnitude = points == 0 ? 12 : points < 0 ? -static_cast<std::int64_t>(points) : points;
    return static_cast<int>(std::min<std::int64_t>((magnitude * 96 * 2 + 72) / 144, INT32_MAX));
}

void TextRenderer::SetFont(const Font& font) {
    const int pixelSize = PixelSize(font.Size);
    if (pixelSize > MaxPixelSize) {
        throw InvalidGraphic(platmsg::FontSizeTooLarge(font.Size));
    }
    impl_->Select(font, pixelSize);
    impl_->metMissing.clear();
    font_ = font;
}

namespace {

// A line longer than this many bytes is shaped piece by piece, so that its cost in memory stays
// bounded however long it is.
constexpr std::size_t PieceBytes = 1 << 16;

// Calls visit with each piece of the line in order until it returns false. Pieces end at a
// character boundary, at a blank when one lies in the piece's second half.
void ForEachPiece(const std::string& line, const std::function<bool(const std::u32string&)>& visit) {
    for (std::size_t start = 0;;) {
        std::size_t end = line.size();
        if (line.size() - start > PieceBytes) {
            end = start + PieceBytes;
            while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;  // not inside a character
            const std::size_t blank = line.rfind(' ', end - 1);
            if (blank != std::string::npos && blank > start + PieceBytes / 2) end = blank + 1;
        }
        if (!visit(DecodeUtf8(std::string_view(line).substr(start, end - start)))) return;
        if (end == line.size()) return;
        start = end;
    }
}

}  // namespace

int TextRenderer::TextWidth(const std::string& line, int limit) {
    std::int64_t width = 0;
    ForEachPiece(line, [&](const std::u32string& piece) {
        width += impl_->Shape(piece).width;
        return width <= limit;  // beyond the limit the rest need not be measured
    });
    return static_cast<int>(std::min<std::int64_t>(width, std::int64_t{limit} + 1));
}

std::size_t TextRenderer::LoadedFaceCount() const { return impl_->sharedFaces.size(); }

std::vector<char32_t> TextRenderer::MissingCharacters() const {
    return {impl_->metMissing.begin(), impl_->metMissing.end()};
}

int TextRenderer::TextHeight() const { return impl_->current->ascent + impl_->current->descent; }

int TextRenderer::Ascent() const { return impl_->current->ascent; }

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

LineDrawing::LineDrawing() = default;
LineDrawing::~LineDrawing() = default;
LineDrawing::LineDrawing(LineDrawing&&) noexcept = default;
LineDrawing& LineDrawing::operator=(LineDrawing&&) noexcept = default;

namespace {

Rect Union(const Rect& a, const Rect& b) {
    if (a.Width() <= 0 || a.Height() <= 0) return b;
    if (b.Width() <= 0 || b.Height() <= 0) return a;
    return Rect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// The pixels that one of two fills of the same colour paints and the other does not, as a box.
Rect FillDifference(const Rect& a, const Rect& b) {
    if (a == b) return Rect{};
    if (a.Top == b.Top && a.Bottom == b.Bottom) {
        if (a.Left == b.Left) return Rect{std::min(a.Right, b.Right), a.Top, std::max(a.Right, b.Right), a.Bottom};
        if (a.Right == b.Right) return Rect{std::min(a.Left, b.Left), a.Top, std::max(a.Left, b.Left), a.Bottom};
    }
    return Union(a, b);
}

bool SameGlyph(const PlacedGlyph& a, int aOrigin, const PlacedGlyph& b, int bOrigin) {
    return a.face == b.face && a.glyph == b.glyph && a.missing == b.missing &&
           aOrigin + RoundPixels(a.x) == bOrigin + RoundPixels(b.x) && RoundPixels(a.y) == RoundPixels(b.y) &&
           (!a.missing || aOrigin + RoundPixels(a.x + a.advance) == bOrigin + RoundPixels(b.x + b.advance));
}

}  // namespace

LineDrawing TextRenderer::PlanTextOut(int bitmapWidth, int x, int y, const std::string& line, std::uint32_t fillColour) {
    Impl& impl = *impl_;
    const SizedFont& sized = *impl.current;
    LineDrawing drawing;
    drawing.steps_ = std::make_unique<LineDrawing::Steps>();
    drawing.steps_->fill = fillColour;
    const int baseline = y + sized.ascent;
    ForEachPiece(line, [&](const std::u32string& piece) {
        ShapedLine shaped = impl.Shape(piece);
        if (shaped.width == 0 && shaped.glyphs.empty()) return true;
        LinePiece steps{Rect{x, y, x + shaped.width, y + TextHeight()}, x, baseline, std::move(shaped.glyphs), std::nullopt};
        if (font_.Style.Underline) {
            const int top = std::min(baseline + sized.underlineOffset, y + TextHeight() - sized.underlineThickness);
            steps.underline = Rect{x, top, x + shaped.width, top + sized.underlineThickness};
        }
        drawing.steps_->pieces.push_back(std::move(steps));
        x += shaped.width;
        return x < bitmapWidth;  // the rest would be clipped away
    });
    return drawing;
}

void TextRenderer::Draw(Bitmap& bitmap, const LineDrawing& drawing, const Rect& clip) {
    if (!drawing.steps_) return;
    Impl& impl = *impl_;
    const Rect within{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, bitmap.GetWidth()),
                      std::min(clip.Bottom, bitmap.GetHeight())};
    if (within.Width() <= 0 || within.Height() <= 0) return;
    const Rect whole{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
    const auto clipped = [&within](const Rect& r) {
        return Rect{std::max(r.Left, within.Left), std::max(r.Top, within.Top), std::min(r.Right, within.Right),
                    std::min(r.Bottom, within.Bottom)};
    };
    for (const LinePiece& piece : drawing.steps_->pieces) {
        bitmap.FillRect(clipped(piece.cell), drawing.steps_->fill);
        for (const PlacedGlyph& glyph : piece.glyphs) {
            // Within part of the bitmap, a glyph that cannot reach it is not even rendered.
            if (within != whole) {
                const Rect box = clipped(impl.GlyphBox(glyph, piece.originX, piece.baseline));
                if (box.Width() <= 0 || box.Height() <= 0) continue;
            }
            impl.DrawGlyph(bitmap, glyph, piece.originX, piece.baseline, within);
        }
        if (piece.underline) bitmap.FillRect(clipped(*piece.underline), impl.colour);
    }
}

Rect TextRenderer::Reach(const LineDrawing& drawing) {
    Rect reach;
    if (!drawing.steps_) return reach;
    for (const LinePiece& piece : drawing.steps_->pieces) {
        reach = Union(reach, piece.cell);
        for (const PlacedGlyph& glyph : piece.glyphs) reach = Union(reach, impl_->GlyphBox(glyph, piece.originX, piece.baseline));
        if (piece.underline) reach = Union(reach, *piece.underline);
    }
    return reach;
}

Rect TextRenderer::Difference(const LineDrawing& a, const LineDrawing& b) {
    if (!a.steps_ || !b.steps_ || a.steps_->fill != b.steps_->fill) return Union(Reach(a), Reach(b));
    // Both paint their pieces in order, each a cell, glyphs and an underline. Where each step of
    // one paints a pixel as the same step of the other does, the pixel comes out the same.
    Rect difference;
    const auto& pa = a.steps_->pieces;
    const auto& pb = b.steps_->pieces;
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        if (i >= pa.size() || i >= pb.size()) {
            LineDrawing single;
            single.steps_ = std::make_unique<LineDrawing::Steps>();
            single.steps_->pieces.push_back(i < pa.size() ? pa[i] : pb[i]);
            difference = Union(difference, Reach(single));
            continue;
        }
        const LinePiece& x = pa[i];
        const LinePiece& y = pb[i];
        difference = Union(difference, FillDifference(x.cell, y.cell));
        for (std::size_t g = 0; g < std::max(x.glyphs.size(), y.glyphs.size()); ++g) {
            const bool inX = g < x.glyphs.size(), inY = g < y.glyphs.size();
            if (inX && inY && SameGlyph(x.glyphs[g], x.originX, y.glyphs[g], y.originX) && x.baseline == y.baseline) continue;
            if (inX) difference = Union(difference, impl_->GlyphBox(x.glyphs[g], x.originX, x.baseline));
            if (inY) difference = Union(difference, impl_->GlyphBox(y.glyphs[g], y.originX, y.baseline));
        }
        if (x.underline && y.underline) difference = Union(difference, FillDifference(*x.underline, *y.underline));
        else if (x.underline || y.underline) difference = Union(difference, x.underline ? *x.underline : *y.underline);
    }
    return difference;
}

void TextRenderer::TextOut(Bitmap& bitmap, int x, int y, const std::string& line, std::uint32_t fillColour) {
    Draw(bitmap, PlanTextOut(bitmap.GetWidth(), x, y, line, fillColour), Rect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
}

}  // namespace quillon
