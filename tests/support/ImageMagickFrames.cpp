/*
 * Has ImageMagick write all coalesced frames as one raw RGBA stream, reads it through a pipe and
 * cuts it into frames by size alone.
 */
#include "tests/support/ImageMagickFrames.h"

#include <cstdio>
#include <string>

namespace quillon::test {

std::vector<std::vector<std::uint8_t>> CoalescedRgbaFrames(const std::filesystem::path& gif, int width, int height) {
    const std::string command = "/usr/bin/convert '" + gif.string() + "' -coalesce rgba:- 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::pclose(pipe);
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<std::vector<std::uint8_t>> frames;
    // A 2 x 3 picture takes 24 bytes a frame, so 60 bytes give two frames and the incomplete rest
    // is dropped. A zero size would never advance.
    for (std::size_t at = 0; frameBytes > 0 && at + frameBytes <= bytes.size(); at += frameBytes)
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
    return frames;
}

}  // namespace quillon::test
