#pragma once
// The frames of an animated GIF as ImageMagick's coalescing composes them: the expected pixels
// of tests that check what a player shows frame by frame.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// The RGBA bytes (red, green, blue, alpha) of every composed frame of a GIF whose logical screen
// is width x height, top row first; none when ImageMagick cannot be run.
std::vector<std::vector<std::uint8_t>> CoalesceWithImageMagick(const std::string& gif, int width, int height);

}  // namespace quillon::test
