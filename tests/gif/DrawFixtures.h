#pragma once
// Small GIF streams for the drawing tests, built byte by byte so that each test shows the frames,
// tables and control blocks it draws; and the pixels of a canvas as colour values.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/image/Canvas.h"
#include "tests/gif/GifBytes.h"

namespace quillon::test {

using Colours = std::vector<std::uint32_t>;  // 0x00BBGGRR

constexpr std::uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF, Black = 0x000000;
// Opaque colour values as the canvas reads them back, and an untouched Rgba32 pixel.
constexpr std::uint32_t R = Opaque(Red), G = Opaque(Green), B = Opaque(Blue), W = Opaque(White), K = Opaque(Black);
constexpr std::uint32_t Clear = 0;

// A colour table padded with black to the next power of two (at least 2 entries).
inline Bytes TableBytes(const Colours& colours) {
    std::size_t size = 2;
    while (size < colours.size()) size *= 2;
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t c = i < colours.size() ? colours[i] : 0;
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c >> 16)});
    }
    return bytes;
}

inline std::uint8_t TableSizeBits(const Colours& colours) {
    std::uint8_t bits = 0;
    while ((2u << bits) < colours.size()) ++bits;
    return bits;
}

struct TestFrame {
    TestFrame(std::uint16_t left_, std::uint16_t top_, std::uint16_t width_, std::uint16_t height_,
              std::vector<unsigned> pixels_, Colours local_ = {}, std::optional<std::uint8_t> transparent_ = {})
        : left(left_), top(top_), width(width_), height(height_), pixels(std::move(pixels_)),
          local(std::move(local_)), transparent(transparent_) {}

    std::uint16_t left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned> pixels;  // indices 0 to 3, rows top to bottom
    Colours local;                 // none when empty
    std::optional<std::uint8_t> transparent;
    std::uint8_t disposal = 0;
    std::uint16_t delay = 0;
    bool control = true;  // write a graphic control extension
};

struct TestGif {
    TestGif(std::uint16_t width_, std::uint16_t height_, Colours global_, std::vector<TestFrame> frames_)
        : width(width_), height(height_), global(std::move(global_)), frames(std::move(frames_)) {}

    std::uint16_t width = 0, height = 0;
    Colours global;  // none when empty
    std::vector<TestFrame> frames;
    std::optional<std::uint16_t> loopCount;  // a looping extension before the first frame
};

inline Bytes BytesOf(const TestGif& gif) {
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(gif.width),
                   static_cast<std::uint8_t>(gif.width >> 8), static_cast<std::uint8_t>(gif.height),
                   static_cast<std::uint8_t>(gif.height >> 8),
                   static_cast<std::uint8_t>(gif.global.empty() ? 0 : 0x80 | TableSizeBits(gif.global)), 0, 0};
    if (!gif.global.empty()) bytes = Join({bytes, TableBytes(gif.global)});
    if (gif.loopCount)
        bytes = Join({bytes, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1,
                              static_cast<std::uint8_t>(*gif.loopCount), static_cast<std::uint8_t>(*gif.loopCount >> 8),
                              0}});
    for (const TestFrame& f : gif.frames) {
        if (f.control)
            bytes = Join({bytes, {0x21, 0xF9, 4,
                                  static_cast<std::uint8_t>(f.disposal << 2 | (f.transparent ? 1 : 0)),
                                  static_cast<std::uint8_t>(f.delay), static_cast<std::uint8_t>(f.delay >> 8),
                                  f.transparent.value_or(0), 0}});
        const std::uint8_t packed = f.local.empty() ? 0 : static_cast<std::uint8_t>(0x80 | TableSizeBits(f.local));
        bytes = Join({bytes, DescriptorBytes(f.left, f.top, f.width, f.height, packed)});
        if (!f.local.empty()) bytes = Join({bytes, TableBytes(f.local)});
        bytes = Join({bytes, LiteralData(f.pixels)});
    }
    bytes.push_back(0x3B);
    return bytes;
}

// Loads the test GIF; warnings are recorded in the result.
inline void LoadTestGif(Loaded& result, const TestGif& gif) { LoadInto(result, BytesOf(gif)); }

inline Colours PixelsOf(const Canvas& canvas) {
    Colours pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.PixelAt(x, y));
    return pixels;
}

}  // namespace quillon::test
