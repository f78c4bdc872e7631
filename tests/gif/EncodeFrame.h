#pragma once
// Runs one of the image-data encoders on a pixel block and returns what it wrote.

#include <cstdint>
#include <vector>

#include "gif/GIFEncoder.h"
#include "platform/core/Stream.h"

namespace quillon::test {

enum class Method : std::uint8_t { LZW = 0, RLE = 1 };

struct FrameSpec {
    int width = 0;
    int height = 0;
    std::uint8_t codeSize = 8;
    bool interlaced = false;
    std::uint32_t colorLimit = 256;
};

inline std::vector<std::uint8_t> EncodeFrame(Method method, const FrameSpec& frame,
                                             const std::vector<std::uint8_t>& pixels) {
    MemoryStream out;
    CreateEncoder(static_cast<std::uint8_t>(method))
        ->Encode(out, frame.codeSize, frame.width, frame.height, frame.interlaced,
                 pixels.empty() ? nullptr : pixels.data(), frame.colorLimit);
    return out.Bytes();
}

}  // namespace quillon::test
