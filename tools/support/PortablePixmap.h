#pragma once
// Binary PPM (P6, maxval 255) reading for the command-line tools.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

struct PortablePixmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;  // Width x Height x 3 bytes, top row first
};

// Fails with a ConvertError naming what is wrong, or the file error of FileStream.
PortablePixmap ReadPortablePixmap(const std::string& fileName);

}  // namespace quillon
