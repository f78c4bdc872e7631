#pragma once
// Fewer colours for a finished image: the two entries of a table whose merging moves its pixels
// least (each entry weighed by the pixels that use it) become one, again and again. A table that
// is already small loses its least visible differences first, where a tree of colour bits would
// part colours along its fixed boundaries.

#include <vector>

#include "gif/GIFImage.h"
#include "platform/image/Palette.h"

namespace quillon {

// Which pair merges next.
enum class MergeOrder {
    // The pair whose merging adds the least squared error.
    LeastError,
    // That error divided by one more than the times the two stand next to each other, in a row
    // or one above the other: merging those joins runs and makes rows repeat, which the LZW
    // code then codes as fewer strings.
    LeastErrorPerJoinedRun,
};

// Merges the used entries of each of the image's tables down to at most count (at least 2). An
// entry of one of the exact colours keeps its colour, and two of them never merge; a transparent
// index never merges. Pixels and transparent indices follow; unused entries go. False when no
// table has more than count used entries.
bool MergeColours(TGIFImage& image, int count, const std::vector<PaletteEntry>& exact,
                  MergeOrder order = MergeOrder::LeastError);

}  // namespace quillon
