#include "platform/text/CombiningMarkLimit.h"

#include <hb.h>

#include "platform/core/Utf8.h"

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

}  // namespace

std::vector<DroppedMarks> LimitCombiningMarks(std::string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::u32string characters = DecodeUtf8(text);
    std::vector<DroppedMarks> dropped;
    std::u32string kept;
    std::size_t run = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        run = IsCombiningMark(unicode, c) ? run + 1 : 0;
        if (run <= MaxCombiningMarks) {
            kept += c;
        } else if (run == MaxCombiningMarks + 1) {
            dropped.push_back({i + 1, 1});
        } else {
            ++dropped.back().count;
        }
    }
    if (dropped.empty()) return dropped;
    text.clear();
    for (const char32_t c : kept) AppendUtf8(text, c);
    return dropped;
}

}  // namespace quillon
