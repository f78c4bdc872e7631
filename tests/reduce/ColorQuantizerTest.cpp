#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "reduce/ColorQuantizer.h"
#include "reduce/FixedPalettes.h"

namespace quillon {
namespace {

struct Rgb {
    int r, g, b;
};

std::vector<PaletteEntry> Quantize(int limit, const std::vector<Rgb>& pixels, std::int32_t* leaves = nullptr) {
    TColorQuantizer quantizer(limit, 8);
    for (const Rgb& p : pixels) {
        quantizer.AddColor(static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g), static_cast<std::uint8_t>(p.b));
        EXPECT_LE(quantizer.LeafTotal, limit);
    }
    if (leaves) *leaves = quantizer.LeafTotal;
    std::array<PaletteEntry, 256> colors{};
    const int n = quantizer.ExportColors(colors);
    return {colors.begin(), colors.begin() + n};
}

PaletteEntry E(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 0};
}

TEST(ColorQuantizer, ChildIndexTakesRedGreenBlueBitsFromTheTop) {
    EXPECT_EQ(TColorQuantizer::ChildIndex(0x80, 0, 0, 0), 4);
    EXPECT_EQ(TColorQuantizer::ChildIndex(0, 0x80, 0, 0), 2);
    EXPECT_EQ(TColorQuantizer::ChildIndex(0, 0, 0x80, 0), 1);
    EXPECT_EQ(TColorQuantizer::ChildIndex(0x01, 0x01, 0x00, 7), 6);
    EXPECT_EQ(TColorQuantizer::ChildIndex(0x80, 0xFF, 0xFF, 1), 3);
}

TEST(ColorQuantizer, FoldsAsTheWorkedExamplesShow) {
    struct Case {
        const char* name;
        int limit;
        std::vector<Rgb> pixels;
        std::vector<PaletteEntry> expected;
        std::int32_t leaves;
    };
    const std::vector<Case> cases = {
        {"three colours in path order", 256, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 0}},
         {E(0, 0, 0), E(255, 0, 0), E(255, 255, 255)}, 3},
        // The newest level-7 node is the white chain's: folding it keeps the count at 3, then
        // the two dark leaves merge.
        {"single-child fold first", 2, {{0, 0, 0}, {0, 0, 1}, {255, 255, 255}}, {E(0, 0, 0), E(255, 255, 255)}, 2},
        // The chain of (200,0,0) and the dark colours' separate nodes fold one by one until
        // the level-5 node where the dark colours part; the merged leaf averages all three.
        {"fold down to the parting node", 2, {{10, 20, 30}, {12, 20, 30}, {200, 0, 0}, {10, 20, 30}},
         {E(10, 20, 30), E(200, 0, 0)}, 2},
        {"no more colours than allowed", 4, {{9, 9, 9}, {1, 2, 3}, {9, 9, 9}, {200, 100, 0}, {0, 0, 255}},
         {E(1, 2, 3), E(9, 9, 9), E(0, 0, 255), E(200, 100, 0)}, 4},
    };
    for (const Case& c : cases) {
        std::int32_t leaves = 0;
        EXPECT_EQ(Quantize(c.limit, c.pixels, &leaves), c.expected) << c.name;
        EXPECT_EQ(leaves, c.leaves) << c.name;
    }
}

TEST(ColorQuantizer, MergedLeafCountsAllItsPixels) {
    TColorQuantizer quantizer(2, 8);
    for (Rgb p : std::vector<Rgb>{{0, 0, 0}, {0, 0, 1}, {255, 255, 255}}) quantizer.AddColor(p.r, p.g, p.b);
    // Root -> child 0 -> ... the dark leaf sits at the level where it was folded.
    const TOctreeNode* node = quantizer.TreeRoot->Children[0];
    while (node && !node->LeafFlag) node = node->Children[0];
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Hits, 2);
    EXPECT_EQ(node->SumBlue, 1);
}

TEST(ColorQuantizer, SumsDoNotOverflowOnLargeBrightImages) {
    TColorQuantizer quantizer(256, 8);
    for (int i = 0; i < 9'000'000; ++i) quantizer.AddColor(255, 255, 254);
    std::array<PaletteEntry, 256> colors{};
    ASSERT_EQ(quantizer.ExportColors(colors), 1);
    EXPECT_EQ(colors[0], E(255, 255, 254));
}

std::unique_ptr<Bitmap> TwoColourBitmap() {
    auto b = std::make_unique<Bitmap>(3, 2, PixelFormat::Bits24);
    b->Fill(0x336699);
    b->SetPixel(1, 1, 0x0000C0);
    return b;
}

TEST(MakeQuantizedPalette, QuantizeFillsTheSlotsAfterTheTreeWithBlack) {
    const auto b = TwoColourBitmap();
    TDIBReader reader(*b, PixelFormat::Bits24);
    const PaletteHandle palette = MakeQuantizedPalette(reader, 256, 8, false);
    ASSERT_EQ(palette->Count(), 256u);
    // (0xC0,0,0) has child index 4 at level 0, (0x99,0x66,0x33) also 4; at level 1 0xC0 gives 4, 0x99 gives 2.
    EXPECT_EQ(palette->Entry(0), E(0x99, 0x66, 0x33));
    EXPECT_EQ(palette->Entry(1), E(0xC0, 0, 0));
    for (std::size_t i = 2; i < 256; ++i) EXPECT_EQ(palette->Entry(i), E(0, 0, 0)) << i;
}

TEST(MakeQuantizedPalette, QuantizeWindowsFramesTheTreeWithTheSystemColours) {
    const auto b = TwoColourBitmap();
    TDIBReader reader(*b, PixelFormat::Bits24);
    const PaletteHandle palette = MakeQuantizedPalette(reader, 256, 8, true);
    const PaletteHandle system = MakeDefaultPalette();
    ASSERT_EQ(palette->Count(), 256u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(palette->Entry(i), system->Entry(i)) << i;
        EXPECT_EQ(palette->Entry(246 + i), system->Entry(10 + i)) << i;
    }
    EXPECT_EQ(palette->Entry(10), E(0x99, 0x66, 0x33));
    EXPECT_EQ(palette->Entry(11), E(0xC0, 0, 0));
    for (std::size_t i = 12; i < 246; ++i) EXPECT_EQ(palette->Entry(i), E(0, 0, 0)) << i;
}

TEST(MakeQuantizedPalette, QuantizeWindowsLimitsTheTreeTo236Colours) {
    Bitmap b(300, 1, PixelFormat::Bits24);
    for (int x = 0; x < 300; ++x) b.SetPixel(x, 0, static_cast<std::uint32_t>(x * 0x010203 + 7));
    TDIBReader reader(b, PixelFormat::Bits24);
    const PaletteHandle palette = MakeQuantizedPalette(reader, 256, 8, true);
    const PaletteHandle system = MakeDefaultPalette();
    ASSERT_EQ(palette->Count(), 256u);
    EXPECT_EQ(palette->Entry(246), system->Entry(10));
    EXPECT_EQ(palette->Entry(255), system->Entry(19));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// Colours counted beforehand make the palette their pixels fed one by one make: a stream of
// pixels from a few colours (no fold) and from hundreds (folds on the way), with and without the
// system colours, against the tree fed pixel by pixel.
TEST(MakeQuantizedPalette, CountedColoursMakeThePaletteOfTheirPixels) {
    for (const int distinct : {40, 900}) {
        for (const bool system : {false, true}) {
            SCOPED_TRACE(std::to_string(distinct) + (system ? " with system colours" : ""));
            Bitmap pixels(120, 50, PixelFormat::Bits24);
            std::uint32_t seed = 5;
            std::vector<ColourUse> uses;
            std::map<std::uint32_t, std::size_t> place;
            for (int y = 0; y < pixels.GetHeight(); ++y)
                for (int x = 0; x < pixels.GetWidth(); ++x) {
                    seed = seed * 1103515245u + 12345u;
                    // Some colours much more often than others, so that the counts weigh.
                    const std::uint32_t n = (seed >> 16) % static_cast<std::uint32_t>(distinct);
                    const std::uint32_t colour = ((n * n) % static_cast<std::uint32_t>(distinct)) * 0x0A0713u & 0xFFFFFF;
                    pixels.SetPixel(x, y, colour);
                    if (place.emplace(colour, uses.size()).second) uses.push_back(ColourUse{colour, 0});
                    ++uses[place[colour]].Hits;
                }
            TDIBReader reader(pixels, PixelFormat::Bits24);
            const PaletteHandle fed = MakeQuantizedPalette(reader, 256, 8, system);
            const PaletteHandle counted = MakeQuantizedPalette(uses, 256, 8, system);
            ASSERT_EQ(fed->Count(), counted->Count());
            for (std::size_t i = 0; i < fed->Count(); ++i) EXPECT_EQ(fed->Entry(i), counted->Entry(i)) << i;
        }
    }
}

}  // namespace
}  // namespace quillon
