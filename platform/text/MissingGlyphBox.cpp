/*
 * Works out and paints the box that stands for a missing character, keeping it visible at any
 * advance or font size.
 */
#include "platform/text/MissingGlyphBox.h"

#include <algorithm>

namespace quillon {

Rect MissingBox(const PlacedGlyph& placed, int originX, int baseline, int ascent) {
    const int left = originX + RoundPixels(placed.x) + 1;
    // Leaves a pixel free on each side: an advance of 10 pixels from 0 gives 1 to 9. A zero
    // advance still gives a box 3 wide.
    const int right = std::max(left + 3, originX + RoundPixels(placed.x + placed.advance) - 1);
    return Rect{left, baseline - std::max(3, ascent * 7 / 10), right, baseline};
}

void DrawMissingBox(Bitmap& bitmap, const Rect& box, int pixelSize, std::uint32_t colour, const Rect& clip) {
    const int t = std::max(1, pixelSize / 20);
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        bitmap.FillRect(Rect{std::max(clip.Left, x0), std::max(clip.Top, y0), std::min(x1, clip.Right), std::min(y1, clip.Bottom)},
                        colour);
    };
    fill(box.Left, box.Top, box.Right, box.Top + t);
    fill(box.Left, box.Bottom - t, box.Right, box.Bottom);
    fill(box.Left, box.Top, box.Left + t, box.Bottom);
    fill(box.Right - t, box.Top, box.Right, box.Bottom);
}

}  // namespace quillon
