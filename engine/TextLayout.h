#pragma once
// Lays the job's lines out in its font and draws them into its bitmap.

#include "engine/Colours.h"

namespace quillon {

// The most pixels a GIF image can have in either direction.
inline constexpr int MaxImageSide = 65535;

// Sizes the job's bitmap to the widest line and the sum of the line heights plus the border on
// every side, fills it with the background colour and draws each line at its justified place.
// A negative border counts as 0. An image wider or higher than MaxImageSide, or with more pixels
// than OutputPixelLimit(), is refused with a GIFException before anything is drawn.
void DrawTextLines();
// Floods the white area around pixel (1, 1) of the job's bitmap with the colour.
void FillBackground(ColourValue colour);

}  // namespace quillon
