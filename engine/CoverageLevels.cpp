#include "engine/CoverageLevels.h"

#include "gif/ComposedFrames.h"

#include <array>
#include <cmath>
#include <unordered_map>

namespace quillon {

namespace {

using Channels = std::array<int, 3>;

Channels Split(std::uint32_t colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF)};
}

std::uint32_t Join(const Channels& c) {
    return static_cast<std::uint32_t>(c[0]) | (static_cast<std::uint32_t>(c[1]) << 8) | (static_cast<std::uint32_t>(c[2]) << 16);
}

// The coverage of a pixel that is a blend of the pair (strictly between the two), or a negative
// value for any other pixel. A renderer rounds each channel of its blend, so a blend lies within
// one step of every channel of the line between the colours.
double CoverageOf(std::uint32_t colour, const Channels& ink, const Channels& paper) {
    const Channels p = Split(colour);
    double dot = 0, length = 0;
    for (int c = 0; c < 3; ++c) {
        dot += static_cast<double>(p[c] - paper[c]) * (ink[c] - paper[c]);
        length += static_cast<double>(ink[c] - paper[c]) * (ink[c] - paper[c]);
    }
    if (length == 0) return -1;
    const double t = dot / length;
    if (t <= 0 || t >= 1) return -1;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(paper[c] + t * (ink[c] - paper[c]) - p[c]) > 1.0) return -1;
    return t;
}

// The colour of coverage t at the nearest of levels levels; the first level above the background
// at the least.
std::uint32_t Quantised(double t, const Channels& ink, const Channels& paper, int levels) {
    const int steps = levels - 1;
    const int k = std::max(1, static_cast<int>(std::lround(t * steps)));
    Channels q{};
    for (int c = 0; c < 3; ++c)
        q[c] = static_cast<int>(std::lround(paper[c] + static_cast<double>(k) * (ink[c] - paper[c]) / steps));
    return Join(q);
}

std::uint32_t PixelOf(const Bitmap& bitmap, int x, int y) {
    return bitmap.GetPixelFormat() == PixelFormat::Device ? bitmap.ColorRow(y)[x] & 0xFFFFFF : bitmap.GetPixel(x, y) & 0xFFFFFF;
}

}  // namespace

std::uint32_t QuantisedBlend(std::uint32_t colour, const BlendPair& pair, int levels) {
    if (colour == pair.Ink || colour == pair.Paper) return colour;
    const Channels ink = Split(pair.Ink), paper = Split(pair.Paper);
    const double t = CoverageOf(colour, ink, paper);
    return t < 0 ? colour : Quantised(t, ink, paper, levels);
}

int ChooseCoverageLevels(TGIFImage& image, const BlendPair& pair, double minimumPsnr) {
    // Each frame's colours other than the pair's, once, with their pixel counts.
    std::vector<std::unordered_map<std::uint32_t, std::uint64_t>> blends;
    std::vector<std::size_t> pixels;
    ForEachComposedFrame(image, [&](const ComposedScreen& screen) {
        auto& counts = blends.emplace_back();
        pixels.push_back(screen.size());
        for (const std::uint32_t colour : screen)
            if (colour != SeeThroughScreenPixel && colour != pair.Ink && colour != pair.Paper) ++counts[colour];
    });
    for (int levels = 2; levels < MaxCoverageLevels; ++levels) {
        bool within = true;
        for (std::size_t s = 0; s < blends.size() && within; ++s) {
            double squares = 0;
            for (const auto& [colour, count] : blends[s]) {
                const Channels p = Split(colour), q = Split(QuantisedBlend(colour, pair, levels));
                for (int c = 0; c < 3; ++c) squares += static_cast<double>(count) * (q[c] - p[c]) * (q[c] - p[c]);
            }
            within = PsnrOfMeanSquaredError(squares / (3.0 * static_cast<double>(pixels[s]))) >= minimumPsnr;
        }
        if (within) return levels;
    }
    return MaxCoverageLevels;
}

void QuantiseCoverage(Bitmap& bitmap, const BlendPair& pair, int levels) {
    std::unordered_map<std::uint32_t, std::uint32_t> done;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const std::uint32_t colour = PixelOf(bitmap, x, y);
            if (colour == pair.Ink || colour == pair.Paper) continue;
            auto found = done.find(colour);
            if (found == done.end()) found = done.emplace(colour, QuantisedBlend(colour, pair, levels)).first;
            if (found->second != colour) bitmap.SetPixel(x, y, found->second);
        }
}

}  // namespace quillon
