/*
 * Finds the byte offsets at which the characters a reader sees end in UTF-8 text.
 * GraphemeClusterEnds decodes one code point at a time, sorts it with KindOf, and decides from it
 * and the one before whether it joins the last cluster or starts another. Besides the previous
 * kind, it carries just the length of the current run of regional indicators.
 */
#include "platform/text/GraphemeClusters.h"

#include <hb.h>

namespace quillon {

namespace {

enum class Kind { Other, Extend, ZeroWidthJoiner, RegionalIndicator, HangulL, HangulV, HangulT, HangulLV, HangulLVT };

// The fixed ranges come before the general category, which would not tell Hangul parts or regional
// indicators from other characters.
Kind KindOf(char32_t c) {
    if (c == 0x200D) return Kind::ZeroWidthJoiner;
    if (c >= 0x1F1E6 && c <= 0x1F1FF) return Kind::RegionalIndicator;
    // Emoji skin-tone modifiers and the tag characters of subdivision flags attach to what precedes.
    if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) return Kind::Extend;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Kind::HangulL;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Kind::HangulV;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Kind::HangulT;
    // Precomposed syllables come in groups of 28, the first of each without a final consonant:
    // 0xAC00 and 0xAC1C are LV, 0xAC01 is LVT.
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Kind::HangulLV : Kind::HangulLVT;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return Kind::Extend;
        default: return Kind::Other;
    }
}

// Parts join in the order leading consonant, vowel, final consonant, with repeats allowed. A vowel
// after a final consonant therefore starts a new cluster.
bool HangulContinues(Kind before, Kind after) {
    switch (before) {
        case Kind::HangulL:
            return after == Kind::HangulL || after == Kind::HangulV || after == Kind::HangulLV ||
                   after == Kind::HangulLVT;
        case Kind::HangulLV:
        case Kind::HangulV: return after == Kind::HangulV || after == Kind::HangulT;
        case Kind::HangulLVT:
        case Kind::HangulT: return after == Kind::HangulT;
        default: return false;
    }
}

// Length of the UTF-8 sequence a lead byte starts; a stray byte counts as one character.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Joins the payload bits of the bytes: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. It reads
// exactly length bytes, which must lie within the text.
char32_t Decode(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    switch (length) {
        case 2: return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        case 3: return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        case 4:
            return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
                   (byte(3) & 0x3Fu);
        default: return byte(0);
    }
}

}  // namespace

// Empty text gives no ends; otherwise the last end is the text's size.
std::vector<std::size_t> GraphemeClusterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    Kind previous = Kind::Other;
    int regionalRun = 0;  // regional indicators in a row so far
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut off by the end of the text takes what is left, so no read passes the end.
        if (at + length > text.size()) length = text.size() - at;
        const Kind kind = KindOf(Decode(text, at, length));
        // The first character opens a cluster even if it is a mark, as there is nothing to attach
        // it to. Whatever follows a zero width joiner is joined.
        const bool joins = !ends.empty() && at > 0 &&
                           (kind == Kind::Extend || kind == Kind::ZeroWidthJoiner ||
                            previous == Kind::ZeroWidthJoiner || HangulContinues(previous, kind) ||
                            (kind == Kind::RegionalIndicator && regionalRun % 2 == 1));
        // Updated after the test, which needs the count before this character: four indicators in
        // a row see 0, 1, 2 and 3, so the second and fourth join and two flags result.
        regionalRun = kind == Kind::RegionalIndicator ? regionalRun + 1 : 0;
        at += length;
        // Joining moves the last end forward: an "e" ends at 1, and a two-byte accent after it
        // makes that 3.
        if (joins) ends.back() = at;
        else ends.push_back(at);
        previous = kind;
    }
    return ends;
}

}  // namespace quillon
