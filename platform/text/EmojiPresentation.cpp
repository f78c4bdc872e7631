/*
 * Looks one character ahead for a selector, which overrides the default look that ICU reports.
 */
#include "platform/text/EmojiPresentation.h"

#include <unicode/uchar.h>

namespace quillon {

namespace {

constexpr char32_t TextSelector = 0xFE0E;
constexpr char32_t EmojiSelector = 0xFE0F;

}  // namespace

bool HasEmojiPresentation(char32_t c) { return c <= 0x10FFFF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION); }

bool WantsColourPicture(const std::u32string& text, std::size_t i) {
    // After the last character, 0 matches neither selector, so the default decides; i itself must
    // be in range.
    const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
    if (next == EmojiSelector) return true;
    return next != TextSelector && HasEmojiPresentation(text[i]);
}

}  // namespace quillon
