/*
 * Decodes GIF image data step by step and records what it meets on the way. The sub-blocks are
 * first joined into one byte string, from which codes are read at a growing width and expanded
 * through a prefix table. The checks are strict, so that an encoder's slips show up as exceptions
 * instead of being tolerated.
 */
#include "tests/support/ImageDataTrace.h"

#include <stdexcept>
#include <string>

namespace quillon::test {

namespace {

[[noreturn]] void Malformed(const std::string& what) { throw std::runtime_error("image data: " + what); }

// Joins the sub-blocks and checks that the terminator is the last byte.
std::vector<std::uint8_t> Unblock(const std::vector<std::uint8_t>& data, ImageDataTrace& trace) {
    std::vector<std::uint8_t> bytes;
    // Byte 0 is the code size, which the caller has already read.
    std::size_t at = 1;
    for (;;) {
        if (at >= data.size()) Malformed("no block terminator");
        const std::size_t length = data[at++];
        if (length == 0) break;
        if (at + length > data.size()) Malformed("sub-block runs past the end");
        trace.subBlockLengths.push_back(length);
        bytes.insert(bytes.end(), data.begin() + at, data.begin() + at + length);
        at += length;
    }
    if (at != data.size()) Malformed("bytes after the block terminator");
    return bytes;
}

}  // namespace

ImageDataTrace TraceImageData(const std::vector<std::uint8_t>& data) {
    ImageDataTrace trace;
    if (data.empty()) Malformed("empty");
    trace.codeSize = data[0];
    if (trace.codeSize < 2 || trace.codeSize > 8) Malformed("code size " + std::to_string(trace.codeSize));
    const std::vector<std::uint8_t> bytes = Unblock(data, trace);

    // With code size 2 the pixels are codes 0 to 3, clear is 4, end is 5, the first free entry is
    // 6 and codes start 3 bits wide.
    const unsigned clear = 1u << trace.codeSize;
    const unsigned end = clear + 1;
    unsigned width = trace.codeSize + 1;
    unsigned nextFree = clear + 2;
    // Each table entry is its prefix code (or -1 for a single pixel) and its last pixel.
    std::vector<int> prefix(4096, -1);
    std::vector<std::uint8_t> suffix(4096, 0);
    for (unsigned i = 0; i < clear; ++i) suffix[i] = static_cast<std::uint8_t>(i);
    int previous = -1;
    std::size_t bitPosition = 0;
    auto expand = [&](unsigned code) {
        std::vector<std::uint8_t> string;
        // Following prefixes yields the pixels last to first, hence the reversal on return.
        for (int c = static_cast<int>(code); c >= 0; c = prefix[c]) string.push_back(suffix[c]);
        return std::vector<std::uint8_t>(string.rbegin(), string.rend());
    };

    for (;;) {
        if (bitPosition + width > bytes.size() * 8) Malformed("no end code");
        unsigned code = 0;
        // Codes are packed from the lowest bit up and may straddle bytes.
        for (unsigned bit = 0; bit < width; ++bit, ++bitPosition)
            code |= ((bytes[bitPosition / 8] >> (bitPosition % 8)) & 1u) << bit;
        trace.codes.push_back(static_cast<std::uint16_t>(code));
        trace.widths.push_back(static_cast<std::uint8_t>(width));
        if (code == end) break;
        if (code == clear) {
            width = trace.codeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        // The first code after a clear has no predecessor to extend, so it must be a single pixel
        // and adds no table entry.
        if (previous < 0) {
            if (code >= clear) Malformed("code " + std::to_string(code) + " right after a clear");
            trace.pixels.push_back(static_cast<std::uint8_t>(code));
            previous = static_cast<int>(code);
            continue;
        }
        if (code > nextFree || nextFree == 4096) Malformed("undefined code " + std::to_string(code));
        // A code may name the entry this very step is about to define. Its string is then the
        // previous one plus that string's own first pixel: after a clear, codes 1 and 6 at code
        // size 2 give pixels 1, then 1 1.
        std::vector<std::uint8_t> string = code == nextFree ? expand(previous) : expand(code);
        if (code == nextFree) string.push_back(string.front());
        if (nextFree < 4096) {
            prefix[nextFree] = previous;
            suffix[nextFree] = string.front();
            ++nextFree;
            // The width grows as soon as the next free code no longer fits: at 8, 3 bits become 4.
            // It stops at 12.
            if (nextFree == (1u << width) && width < 12) ++width;
        }
        trace.pixels.insert(trace.pixels.end(), string.begin(), string.end());
        previous = static_cast<int>(code);
    }
    // Rounds up to whole bytes: 13 bits need 2 bytes, and the 3 bits left over are checked below.
    if ((bitPosition + 7) / 8 != bytes.size()) Malformed("bytes after the end code");
    for (; bitPosition % 8 != 0; ++bitPosition)
        if ((bytes[bitPosition / 8] >> (bitPosition % 8)) & 1u) Malformed("nonzero padding after the end code");
    return trace;
}

}  // namespace quillon::test
