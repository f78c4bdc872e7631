#pragma once
// A text fitted to a box: the largest font size at which its wrapped lines fit, found by
// measuring alone (no line is drawn while the size is sought).

#include "engine/JobState.h"
#include "engine/TextLayout.h"

namespace quillon {

// The placement of the job's lines in an image of the job's box size, the border inside it: the
// lines wrapped to the width inside the border (or the wrap width when that is less) at the
// largest size in points, up to the size option when one was given, at which they fit the box;
// the block centred in the height inside the border, each line justified in the width. When the
// text does not fit even at SmallestFittedSize, it is drawn at that size, its last line that
// fits ending in an ellipsis, and Cut names the start of what was left out.
TextPlacement FitTextToBox(JobState& job);

}  // namespace quillon
