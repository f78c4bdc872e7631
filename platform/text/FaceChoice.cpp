#include "platform/text/FaceChoice.h"

#include "platform/text/EmojiPresentation.h"
#include "platform/text/InvisibleCharacters.h"

namespace quillon {

namespace {

// Marks and format characters, which attach to the character before them.
bool ClingsToPrevious(char32_t c) {
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// The first colour face that has the character; none without colour faces.
std::optional<std::size_t> ColourFaceFor(SizedFont& font, char32_t c) {
    const auto known = font.colourFaceFor.find(c);
    if (known != font.colourFaceFor.end()) return known->second;
    std::optional<std::size_t> chosen;
    const FaceList& faces = font.ColourFaces();
    for (std::size_t j = 0; j < faces.Count() && !chosen; ++j)
        if (faces.HasChar(j, c)) chosen = ColourFaceBase + j;
    font.colourFaceFor.emplace(c, chosen);
    return chosen;
}

bool FaceHas(SizedFont& font, std::size_t i, char32_t c) {
    return i == 0 ? FT_Get_Char_Index(font.Face(0).face.get(), c) != 0 : font.Fallbacks().HasChar(i, c);
}

// The first fallback face that has the character, 0 when none has; a visible character no face
// has is noted as missing.
std::size_t FallbackFor(SizedFont& font, char32_t c) {
    const auto known = font.fallbackFor.find(c);
    if (known != font.fallbackFor.end()) return known->second;
    const FaceList& faces = font.Fallbacks();
    std::optional<std::size_t> chosen;
    for (std::size_t i = 1; i < faces.Count() && !chosen; ++i) {
        if (faces.HasChar(i, c)) chosen = i;
    }
    // A character only a colour face has is drawn in its colours.
    if (!chosen && !IsInvisibleCharacter(c)) chosen = ColourFaceFor(font, c);
    if (!chosen && !IsInvisibleCharacter(c)) font.missing.insert(c);
    font.fallbackFor.emplace(c, chosen.value_or(0));
    return chosen.value_or(0);
}

}  // namespace

std::size_t FaceFor(SizedFont& font, const std::u32string& text, std::size_t at, std::optional<std::size_t> previous) {
    const char32_t c = text[at];
    // Selectors, joiners, skin tones and tags stay with the picture they belong to.
    constexpr char32_t Joiner = 0x200D;
    if (previous && *previous >= ColourFaceBase && (ClingsToPrevious(c) || text[at - 1] == Joiner)) {
        if (ColourFaceFor(font, c) == previous || ClingsToPrevious(c)) return *previous;
    }
    if (WantsColourPicture(text, at)) {
        if (const std::optional<std::size_t> colour = ColourFaceFor(font, c)) return *colour;
    }
    if (FaceHas(font, 0, c)) return 0;
    const std::size_t fallback = FallbackFor(font, c);
    // A mark stays with its base's face, which may compose the two into one glyph.
    if (previous && ClingsToPrevious(c) && (*previous == 0 || font.Fallbacks().HasChar(*previous, c))) return *previous;
    return fallback;
}

}  // namespace quillon
