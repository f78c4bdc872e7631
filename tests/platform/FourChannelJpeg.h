#pragma once
// Four-channel JPEG files written through libjpeg, as print work makes them: CMYK, or YCCK (the
// colour channels coded as YCbCr, black as it is), which no picture tool on the command line
// writes.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

enum class InkCoding { Cmyk, Ycck };

// Writes width x height pixels of ink (cyan, magenta, yellow, black a pixel, 0 no ink, 255 full)
// at quality 100 without subsampling. With the Adobe marker the values are stored inverted, as
// Adobe's programs (and libjpeg, ImageMagick and Pillow after them) store them; without it they
// are stored as given and the file says nothing of their polarity.
void WriteInkJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& ink,
                  InkCoding coding, bool adobeMarker);

}  // namespace quillon::test
