#pragma once
// Turning a sequence of equally sized pictures into a small animated GIF: one colour table for all
// frames where the colours fit, each frame after the first cropped to the rectangle that changes,
// pixels that stay as they are left transparent where that codes smaller, and the disposal that
// keeps the rest of the screen (or clears it where a transparent picture must show through again).

#include <cstdint>
#include <memory>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/image/Bitmap.h"

namespace quillon {

struct AnimationPicture {
    // Its transparent switch and colour say which pixels show through. The first picture fills
    // the screen; a later one may be smaller and stands for the picture before it with the
    // rectangle at (Left, Top) replaced, the rest as it was (what showed through there too), so
    // that a picture which changes little costs little. Each has the first one's transparent
    // switch and colour.
    std::unique_ptr<Bitmap> Picture;
    std::uint16_t Delay = 0;  // hundredths of a second
    int Left = 0, Top = 0;
};

// Replaces the image's frames by the animation, reduced with the image's ReductionMethod,
// DitherKind, ReductionBitCount and ExactColors; it plays the given number of times (0: without
// end). A picture that shows the same as the one before adds its delay to it. The pictures are
// consumed.
// Fails with GIFException ColorTableOverflow when a frame without reduction has more colours
// than a table holds.
void AssignAnimation(TGIFImage& image, std::vector<AnimationPicture>& pictures, std::uint16_t plays);

}  // namespace quillon
