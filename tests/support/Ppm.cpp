/*
 * Parses the text header of a P6 picture, then packs each three-byte pixel into one integer.
 */
#include "tests/support/Ppm.h"

#include <fstream>

namespace quillon::test {

std::vector<std::uint32_t> ReadPpm(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels; skipping more could
    // swallow pixel data.
    in.get();
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        pixels.push_back(rgb[0] | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16));
    }
    return pixels;
}

}  // namespace quillon::test
