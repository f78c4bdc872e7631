#pragma once
// The 8-bit frames the GIF benchmarks encode and decode, 1024 x 1024 each: a rendering of text
// (flat background, antialiased strokes), a smooth gradient, and noise of 256 colours. Made from
// fixed seeds, so that every run and every benchmark sees the same pixels.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quillon::bench {

struct BenchFrame {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

inline constexpr int FrameSide = 1024;

// Lines of glyph-like strokes in 16 ink levels on background 0, as a text rendering looks.
inline std::vector<std::uint8_t> TextLikePixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto stroke = [&](double x0, double y0, double x1, double y1, double halfWidth) {
        const int left = std::max(0, static_cast<int>(std::min(x0, x1) - halfWidth - 1));
        const int right = std::min(width - 1, static_cast<int>(std::max(x0, x1) + halfWidth + 1));
        const int top = std::max(0, static_cast<int>(std::min(y0, y1) - halfWidth - 1));
        const int bottom = std::min(height - 1, static_cast<int>(std::max(y0, y1) + halfWidth + 1));
        const double dx = x1 - x0, dy = y1 - y0, length2 = std::max(dx * dx + dy * dy, 1e-9);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0);
                const double distance = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                const double coverage = std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0);
                auto& pixel = pixels[static_cast<std::size_t>(y) * width + x];
                pixel = std::max(pixel, static_cast<std::uint8_t>(std::lround(coverage * 15)));
            }
        }
    };
    for (int baseline = 40; baseline + 8 < height; baseline += 44) {
        for (double x = 24; x + 30 < width; x += 14 + 10 * unit(random)) {
            if (unit(random) < 0.15) {  // a space between words
                x += 10;
                continue;
            }
            const double ascent = unit(random) < 0.3 ? 28 : 18;
            stroke(x, baseline, x, baseline - ascent, 1.2);
            stroke(x, baseline - ascent * unit(random), x + 9, baseline - 18 * unit(random), 1.1);
            if (unit(random) < 0.5) stroke(x + 9, baseline, x + 9, baseline - 18, 1.2);
        }
    }
    return pixels;
}

// A diagonal ramp over all 256 indices.
inline std::vector<std::uint8_t> GradientPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + y) * 255 / (width + height - 2));
    return pixels;
}

inline std::vector<std::uint8_t> NoisePixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    std::mt19937 random(7);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random() >> 24);
    return pixels;
}

inline std::vector<BenchFrame> BenchFrames() {
    return {{"text", FrameSide, FrameSide, TextLikePixels(FrameSide, FrameSide)},
            {"gradient", FrameSide, FrameSide, GradientPixels(FrameSide, FrameSide)},
            {"noise", FrameSide, FrameSide, NoisePixels(FrameSide, FrameSide)}};
}

}  // namespace quillon::bench
