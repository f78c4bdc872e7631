#pragma once
// Antialiased text is its colour laid over the background with a coverage between none and full;
// a renderer gives each edge pixel one of up to 256 coverages, more shades than the eye parts at
// any zoom. Quantising the coverage of every pixel that is such a blend to a few levels leaves the
// picture looking the same and its colour table a fraction of the size.

#include <cstdint>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/image/Bitmap.h"

namespace quillon {

// The most coverage levels a packed image keeps between a text colour and its background, both
// ends included.
inline constexpr int MaxCoverageLevels = 32;

// A text colour and the background it is blended over, as colour values 0x00BBGGRR.
struct BlendPair {
    std::uint32_t Ink = 0;
    std::uint32_t Paper = 0;
};

// The colour a pixel of the given colour takes at that many levels (itself when it is no blend).
std::uint32_t QuantisedBlend(std::uint32_t colour, const BlendPair& pair, int levels);
// The fewest levels (2 to MaxCoverageLevels) at which every composed frame of the image,
// quantised, keeps a peak signal-to-noise ratio of at least minimumPsnr decibels against itself
// as it is; the most levels when none does.
int ChooseCoverageLevels(TGIFImage& image, const BlendPair& pair, double minimumPsnr);
// Moves every pixel that is a blend of the pair to the nearest of the given number of levels. A
// pixel that shows any ink keeps some (it never becomes the background colour, which a
// transparent image or a background picture treats as see-through), and the two colours
// themselves stay as they are, as does every pixel that is no blend of them.
void QuantiseCoverage(Bitmap& bitmap, const BlendPair& pair, int levels);

}  // namespace quillon
