// The coverage levels of a packed image: the fewest levels whose quantised picture keeps 48 dB
// against the drawn one. The pictures hold one pixel of each of many blends of a text colour
// over its background, among plain text and background pixels, and the peak signal-to-noise
// ratio is worked out here from the pixels themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/CoverageLevels.h"
#include "engine/PackedGif.h"
#include "gif/GIFImage.h"
#include "platform/image/Bitmap.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {
namespace {

std::uint32_t Blend(std::uint32_t ink, std::uint32_t paper, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = (ink >> shift) & 0xFF, b = (paper >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(b + t * (a - b))) << shift;
    }
    return out;
}

double Psnr(const Bitmap& a, const Bitmap& b) {
    double squares = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = static_cast<double>((a.GetPixel(x, y) >> shift) & 0xFF) - ((b.GetPixel(x, y) >> shift) & 0xFF);
                squares += d * d;
            }
    const double pixels = static_cast<double>(a.GetWidth()) * a.GetHeight();
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * 3 * pixels / squares);
}

struct LevelsCase {
    const char* name;
    std::uint32_t ink, paper;
    int blends;  // pixels of blends, one of each coverage k / (blends + 1)
    int width;   // the picture is width x 4 pixels: the more pixels, the less each blend weighs
};

class CoverageLevelsCases : public testing::TestWithParam<LevelsCase> {};

TEST_P(CoverageLevelsCases, AreTheFewestThatKeepTheBound) {
    const LevelsCase& c = GetParam();
    Bitmap drawn(c.width, 4);
    drawn.Fill(c.paper);
    for (int x = 0; x < c.width / 4; ++x) drawn.SetPixel(x, 3, c.ink);
    const std::uint32_t other = 0x00C08020;  // no blend of the pair: stays as it is
    drawn.SetPixel(c.width - 1, 3, other);
    for (int k = 1; k <= c.blends; ++k)
        drawn.SetPixel(k % c.width, k / c.width, Blend(c.ink, c.paper, static_cast<double>(k) / (c.blends + 1)));

    TGIFImage image;
    image.ReductionMethod = reduction::Quantize;  // as a job reduces: its 256 colours here exact
    image.Assign(drawn);
    const BlendPair pair{c.ink, c.paper};
    const int levels = ChooseCoverageLevels(image, pair, CoverageLevelsPsnrBound);
    ASSERT_GE(levels, 3);
    ASSERT_LT(levels, MaxCoverageLevels);

    const auto quantised = [&](int n) {
        auto copy = std::make_unique<Bitmap>();
        copy->Assign(drawn);
        QuantiseCoverage(*copy, pair, n);
        return copy;
    };
    const std::unique_ptr<Bitmap> at = quantised(levels), below = quantised(levels - 1);
    EXPECT_GE(Psnr(drawn, *at), CoverageLevelsPsnrBound);
    EXPECT_LT(Psnr(drawn, *below), CoverageLevelsPsnrBound);

    // Between the two ends, levels - 2 blends at the most; the pair and any other colour as drawn.
    std::set<std::uint32_t> shades;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t was = drawn.GetPixel(x, y) & 0xFFFFFF, is = at->GetPixel(x, y) & 0xFFFFFF;
            if (was == c.ink || was == c.paper || was == other) ASSERT_EQ(is, was) << x << "," << y;
            else if (is != c.ink) shades.insert(is);
        }
    EXPECT_LE(static_cast<int>(shades.size()), levels - 2);
    EXPECT_EQ(shades.count(c.paper), 0u) << "a pixel with some ink keeps some";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CoverageLevelsCases,
    testing::Values(LevelsCase{"navy_on_cream", 0x00800000, 0x00E0F0F0, 120, 200},
                    LevelsCase{"navy_on_cream_sparse", 0x00800000, 0x00E0F0F0, 120, 2000},
                    LevelsCase{"black_on_white", 0x00000000, 0x00FFFFFF, 200, 1000},
                    LevelsCase{"red_on_white", 0x000000FF, 0x00FFFFFF, 60, 400}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
