#pragma once
// Where the user-perceived characters (grapheme clusters) of a line end: a base character with
// its combining marks, an emoji with its modifiers, joiners and variation selectors, a flag of
// two regional indicators, a Hangul syllable of conjoining jamo.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillon {

// The byte offsets just past each cluster of the UTF-8 text, in order; the last is the text's size.
std::vector<std::size_t> GraphemeClusterEnds(std::string_view text);

}  // namespace quillon
