#pragma once
// Which characters are shown as colour pictures rather than as text.

#include <cstddef>
#include <string>

namespace quillon {

// Characters whose default look is the colour picture (the Unicode property Emoji_Presentation).
bool HasEmojiPresentation(char32_t c);
// Whether text[i] asks for its colour picture: a character of emoji presentation not followed by
// the text selector U+FE0E, or any character followed by the emoji selector U+FE0F.
bool WantsColourPicture(const std::u32string& text, std::size_t i);

}  // namespace quillon
