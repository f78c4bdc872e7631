#pragma once
// Reference decoding of a whole GIF file through giflib, into plain values a test can compare.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::test {

struct GiflibColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const GiflibColor&) const = default;
};

// A colour table as stored: 2^bitsPerPixel entries, zero padding included.
struct GiflibColorTable {
    int bitsPerPixel = 0;
    bool sorted = false;
    std::vector<GiflibColor> colors;
};

// One extension: its label and its data sub-blocks in order (for an application extension the
// first one is the 11-byte identity). giflib drops an extension that has no sub-block at all.
struct GiflibExtension {
    int label = 0;
    std::vector<std::vector<std::uint8_t>> blocks;
};

struct GiflibFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::optional<GiflibColorTable> localTable;
    // Colour indices in natural row order; giflib undoes the interlacing.
    std::vector<std::uint8_t> pixels;
    // The extensions written between the previous frame and this one.
    std::vector<GiflibExtension> extensions;
};

struct GiflibGif {
    std::string version;  // "87a" or "89a", taken from the signature giflib accepted
    int screenWidth = 0, screenHeight = 0;
    int colorResolution = 0;  // bits per primary, 1 to 8
    int backgroundIndex = 0;
    std::uint8_t aspectByte = 0;
    std::optional<GiflibColorTable> globalTable;
    std::vector<GiflibFrame> frames;
    // Extensions after the last frame.
    std::vector<GiflibExtension> trailingExtensions;
};

// Decodes bytes with DGifOpen and DGifSlurp. Throws std::runtime_error naming giflib's error
// when giflib rejects the data (giflib 5.2 also rejects a file without any image).
GiflibGif DecodeWithGiflib(const std::vector<std::uint8_t>& bytes);

}  // namespace quillon::test
