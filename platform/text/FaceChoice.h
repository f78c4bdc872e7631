#pragma once
// Which face draws each character of a line: the font's own face when it has the character, a
// colour face for an emoji, else the first fallback that has it; marks, joiners and selectors
// stay with the face of what they belong to.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/text/SizedFont.h"

namespace quillon {

// The face number (as SizedFont::Face takes it) for text[at], given the face of the character
// before it. A visible character no face has is noted in the font's missing set, and face 0
// draws it (as a box).
std::size_t FaceFor(SizedFont& font, const std::u32string& text, std::size_t at, std::optional<std::size_t> previous);

}  // namespace quillon
