#pragma once
// What a viewer shows of an image, frame after frame, and how far two images differ there: the
// measure a packed image is held to against the image it stands for. Frames are composed one at
// a time, so that measuring a long animation costs two screens, not all its frames.

#include <cstdint>
#include <functional>
#include <vector>

#include "gif/GIFImage.h"

namespace quillon {

// One composed screen, row by row: 0x00BBGGRR for an opaque pixel, SeeThroughScreenPixel where
// nothing covers the screen.
using ComposedScreen = std::vector<std::uint32_t>;
inline constexpr std::uint32_t SeeThroughScreenPixel = 0xFF000000;

// Calls show with every frame that has an image, composed on the logical screen as the image
// plays once.
void ForEachComposedFrame(TGIFImage& image, const std::function<void(const ComposedScreen&)>& show);

// The peak signal-to-noise ratio of a mean squared error per channel, in decibels; infinite for 0.
double PsnrOfMeanSquaredError(double meanSquaredError);

// The smallest peak signal-to-noise ratio, in decibels, of any frame of b against the same frame
// of a, over the red, green and blue of every pixel; a pixel see-through in one and not in the
// other counts as the largest error. Infinite when the two show the same; 0 when their sizes or
// frame counts differ.
double WorstFramePsnr(TGIFImage& a, TGIFImage& b);

}  // namespace quillon
