#include "platform/text/LineShaper.h"

#include <algorithm>
#include <iterator>

#include "platform/text/FaceChoice.h"
#include "platform/text/InvisibleCharacters.h"
#include "platform/text/TextRuns.h"

namespace quillon {

ShapedLine ShapeLine(SizedFont& font, const std::u32string& text, std::set<char32_t>& met) {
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
    const auto faceFor = [&font](const std::u32string& t, std::size_t at, std::optional<std::size_t> previous) {
        return FaceFor(font, t, at, previous);
    };
    FT_Pos pen = 0;
    for (const TextRun& run : ItemiseRuns(text, faceFor)) {
        LoadedFace& face = font.Face(run.face);
        hb_buffer_clear_contents(buffer.get());
        hb_buffer_add_codepoints(buffer.get(), codePoints, static_cast<int>(text.size()), static_cast<unsigned>(run.start),
                                 static_cast<int>(run.length));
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
            if (lacking && font.missing.contains(c)) met.insert(c);
            shaped.glyphs.push_back(PlacedGlyph{&face, infos[g].codepoint, pen + positions[g].x_offset, positions[g].y_offset,
                                                positions[g].x_advance, lacking});
            pen += positions[g].x_advance + (positions[g].x_advance != 0 ? face.extraAdvance : 0);
        }
    }
    shaped.width = std::max(0, RoundPixels(pen));
    return shaped;
}

}  // namespace quillon
