#pragma once
// Reading the P6 pictures that ImageMagick writes, as the expected pixels of picture tests.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::test {

// The pixels of a P6 file with 8-bit channels as colour values 0x00BBGGRR, top row first.
std::vector<std::uint32_t> ReadPpm(const std::string& path, int& width, int& height);

}  // namespace quillon::test
