#pragma once
// The frames of a GIF as ImageMagick's coalescing composes them: the reference that our own
// player and the animations we write are checked against.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quillon::test {

// Every composed frame of the width x height GIF as 8-bit RGBA bytes, top row first; none when
// /usr/bin/convert cannot be run or reads nothing.
std::vector<std::vector<std::uint8_t>> CoalescedRgbaFrames(const std::filesystem::path& gif, int width, int height);

}  // namespace quillon::test
