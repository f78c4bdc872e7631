#pragma once
// An independent reading of GIF image data (code size byte, data sub-blocks, terminator): the
// codes with the width each was read at, and the pixels a plain LZW decoder makes of them.

#include <cstdint>
#include <vector>

namespace quillon::test {

struct ImageDataTrace {
    std::uint8_t codeSize = 0;
    std::vector<std::size_t> subBlockLengths;  // data sub-blocks, terminator excluded
    std::vector<std::uint16_t> codes;          // every code up to and including the end code
    std::vector<std::uint8_t> widths;          // the width each code was read at
    std::vector<std::uint8_t> pixels;
};

// Reads data that must start at its code size byte and end with the terminator. Throws
// std::runtime_error when the sub-blocks, the codes or the padding break the GIF rules: no
// terminator, bytes after it, a code the decoder has not defined, no end code, nonzero bits
// after the end code or a whole byte after the one holding it.
ImageDataTrace TraceImageData(const std::vector<std::uint8_t>& data);

}  // namespace quillon::test
