#pragma once
// Binary PPM (P6, maxval 255) reading for the command-line tools.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"

namespace quillon {

struct PortablePixmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;  // Width x Height x 3 bytes, top row first
};

// Reads a PPM row by row, so that a caller can put the pixels where it wants them without holding
// the whole file. The header is read on opening; failures as for ReadPortablePixmap.
class PortablePixmapReader {
public:
    explicit PortablePixmapReader(const std::string& fileName);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The next row, top row first: Width x 3 bytes red, green, blue.
    void ReadRow(std::uint8_t* rgb);

private:
    std::string fileName_;
    FileStream stream_;
    int width_ = 0;
    int height_ = 0;
};

// Fails with a ConvertError naming what is wrong, or the file error of FileStream.
PortablePixmap ReadPortablePixmap(const std::string& fileName);

}  // namespace quillon
