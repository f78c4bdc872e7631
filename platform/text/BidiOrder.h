#pragma once
// The bidirectional algorithm's part in drawing a line: the embedding levels of its characters
// and the display order of runs of them.

#include <fribidi.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

// The embedding level of each character of the line, taken as one paragraph whose direction is
// that of its first strong character.
std::vector<FriBidiLevel> BidiLevels(const std::u32string& text);

// The order on the page, left to right, of runs with these levels (given in logical order): every
// stretch of runs at or above each level is reversed, from the highest level down to the lowest
// odd one.
std::vector<std::size_t> VisualOrder(const std::vector<FriBidiLevel>& runLevels);

}  // namespace quillon
