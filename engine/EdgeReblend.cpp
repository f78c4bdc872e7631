/*
 * Finds the coverage of a text edge pixel by undoing its blend over the key colour, then repeats
 * that blend over the picture. CoverageOf estimates from one channel and confirms with Blend, so a
 * pixel no ink reproduces exactly gives none.
 */
#include "engine/EdgeReblend.h"

#include <cstdlib>

namespace quillon {

namespace {

unsigned Channel(std::uint32_t colour, int c) { return (colour >> (8 * c)) & 0xFF; }

// The renderer's blend of fore over under with coverage a.
std::uint32_t Blend(std::uint32_t under, std::uint32_t fore, unsigned a) {
    std::uint32_t result = 0;
    // Adding 127 rounds to the nearest: 0 under 100 at coverage 129 is 12900 / 255, about 50.6,
    // and gives 51.
    for (int c = 0; c < 3; ++c) result |= ((Channel(under, c) * (255 - a) + Channel(fore, c) * a + 127) / 255) << (8 * c);
    return result;
}

// The coverage with which fore over key gives pixel, if any.
std::optional<unsigned> CoverageOf(std::uint32_t pixel, std::uint32_t key, std::uint32_t fore) {
    // Read from the channel in which the two colours differ most, then checked on all three.
    int channel = 0, spread = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = std::abs(static_cast<int>(Channel(fore, c)) - static_cast<int>(Channel(key, c)));
        if (d > spread) {
            spread = d;
            channel = c;
        }
    }
    // An ink equal to the key looks the same at every coverage, and difference would be a zero
    // divisor below.
    if (spread == 0) return std::nullopt;
    const int offset = static_cast<int>(Channel(pixel, channel)) - static_cast<int>(Channel(key, channel));
    const int difference = static_cast<int>(Channel(fore, channel)) - static_cast<int>(Channel(key, channel));
    // Signs cancel for an ink darker than the key: key 200, ink 0, pixel 150 give (-12750 - 100) /
    // -200 = 64.
    const int estimate = (offset * 255 + difference / 2) / difference;
    // Rounding can shift the estimate, so its neighbours are tried, lowest first; 0 and 255 would
    // be pure key or ink.
    for (int a = std::max(1, estimate - 2); a <= std::min(254, estimate + 2); ++a) {
        if (Blend(key, fore, static_cast<unsigned>(a)) == pixel) return static_cast<unsigned>(a);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint32_t> TextInkColours(const JobState& job) {
    std::vector<std::uint32_t> inks{job.TextFont.Color & 0xFFFFFF};
    if (job.Decoration.OutlineWidth > 0) inks.push_back(job.Decoration.OutlineColour & 0xFFFFFF);
    if (job.Decoration.Shadow) inks.push_back(job.Decoration.ShadowColour & 0xFFFFFF);
    return inks;
}

std::optional<std::uint32_t> ReblendedEdge(std::uint32_t pixel, std::uint32_t key, const std::vector<std::uint32_t>& inks,
                                           std::uint32_t picture) {
    // The first ink that fits wins, so the order of inks matters.
    for (const std::uint32_t ink : inks) {
        if (const std::optional<unsigned> a = CoverageOf(pixel, key, ink)) return Blend(picture, ink, *a);
    }
    return std::nullopt;
}

}  // namespace quillon
