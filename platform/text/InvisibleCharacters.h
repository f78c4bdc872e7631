#pragma once
// Characters that draw nothing by nature, so that a font without them lacks nothing visible.

namespace quillon {

// Controls, blanks and the default-ignorable characters (joiners, direction marks, variation
// selectors, the byte-order mark, tags).
bool IsInvisibleCharacter(char32_t c);

}  // namespace quillon
