#include "platform/text/CombiningMarkLimit.h"

#include <hb.h>

namespace quillon {

namespace {

bool IsCombiningMark(hb_unicode_funcs_t* unicode, char32_t c) {
    switch (hb_unicode_general_category(unicode, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return hb_unicode_combining_class(unicode, c) != HB_UNICODE_COMBINING_CLASS_NOT_REORDERED;
    }
}

// The code point that starts at text[at] and its length in bytes. A byte that starts no
// well-formed sequence counts as one character that is no mark; text of sixteen megabytes is
// walked in place, without a decoded copy.
char32_t NextCharacter(const std::string& text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) {
        length = 1;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return c;
}

}  // namespace

std::vector<DroppedMarks> LimitCombiningMarks(std::string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<DroppedMarks> dropped;
    std::string kept;
    std::size_t run = 0, position = 0, length = 0, keptUpTo = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        ++position;
        run = IsCombiningMark(unicode, NextCharacter(text, at, length)) ? run + 1 : 0;
        if (run <= MaxCombiningMarks) continue;
        if (run == MaxCombiningMarks + 1) {
            dropped.push_back({position, 0});
            kept.append(text, keptUpTo, at - keptUpTo);
        }
        ++dropped.back().count;
        keptUpTo = at + length;
    }
    if (dropped.empty()) return dropped;
    kept.append(text, keptUpTo, std::string::npos);
    text = std::move(kept);
    return dropped;
}

}  // namespace quillon
