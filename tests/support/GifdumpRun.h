#pragma once
// Running the built gifdump tool from a test, and reading back the PNG files it writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileText.h"

namespace quillon::test {

struct GifdumpOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs build/tools/gifdump with the arguments (passed through the shell as they stand), and
// with the environment's assignments (NAME=VALUE ...) added to the test's own.
GifdumpOutcome RunGifdump(const std::string& arguments, const std::string& environment = "");

// An 8-bit RGBA picture read from a PNG file (by stb_image, whatever the file's own layout).
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
// Throws std::runtime_error when the file is not a PNG it can read.
RgbaPicture ReadPng(const std::filesystem::path& path);

}  // namespace quillon::test
