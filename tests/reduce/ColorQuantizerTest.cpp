#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "reduce/ColorQuantizer.h"
#include "reduce/FixedPalettes.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {
namespace {

struct Rgb {
    int r, g, b;
};

std::vector<PaletteEntry> Quantize(int limit, const std::vector<Rgb>& pixels, std::int32_t* leaves = nullptr,
                                   const std::vector<PaletteEntry>& reserved = {}) {
    TColorQuantizer quantizer(limit, 8);
    quantizer.ReserveColors(reserved);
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

TEST(ColorQuantizer, ReservedColoursAsWorkedByHand) {
    struct Case {
        const char* name;
        int limit;
        std::vector<PaletteEntry> reserved;
        std::vector<Rgb> pixels;
        std::vector<PaletteEntry> expected;
    };
    const std::vector<Rgb> nearWhite = {{0, 0, 0}, {0, 0, 1}, {255, 255, 254}, {255, 255, 255}};
    const std::vector<Case> cases = {
        // Colours that fit: the reserved one takes its place in path order, as without reserving.
        {"fitting colours in path order", 4, {E(255, 0, 0)}, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 0}},
         {E(0, 0, 0), E(255, 0, 0), E(255, 255, 255)}},
        // Without reserving, white arrives under the near-white level-7 node, the newest, and is
        // folded into it (254.5 truncates to 254).
        {"white folded without reserving", 3, {}, nearWhite, {E(0, 0, 0), E(0, 0, 1), E(255, 255, 254)}},
        // Reserved, white leaves the tree two leaves: the near-white chain folds at level 7 without
        // lowering the count, then the dark pair merges. The folded leaf covers white's path, so
        // white follows the tree's colours.
        {"white kept beside the folded tree", 3, {E(255, 255, 255)}, nearWhite,
         {E(0, 0, 0), E(255, 255, 254), E(255, 255, 255)}},
        {"a reserved colour the pixels lack takes no entry", 2, {E(9, 9, 9)}, {{0, 0, 0}, {255, 255, 255}},
         {E(0, 0, 0), E(255, 255, 255)}},
        // One of two allowed colours may be reserved: black is not, and folds with red at the root.
        {"at most all colours but one are reserved", 2, {E(255, 255, 255), E(0, 0, 0)},
         {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}}, {E(127, 0, 0), E(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quantize(c.limit, c.pixels, nullptr, c.reserved), c.expected) << c.name;
    }
}

// A block of white and one of a dark red (16 rows, 512 pixels each), then 48 rows of 3072
// colours near white (240 to 255 in red and green, 244 to 255 in blue), white once among them.
// The near colours come later and fold white's leaf into theirs unless it is kept.
std::unique_ptr<Bitmap> NearWhiteBitmap() {
    auto b = std::make_unique<Bitmap>(64, 64, PixelFormat::Bits24);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint32_t c = x < 32 ? 0xFFFFFF : 0x4020C0;  // 0x00BBGGRR
            if (y >= 16) c = (240u + (x & 15)) | (240u + (y & 15)) << 8 | (240u + (x >> 4) + 4 * (y >> 4 & 3)) << 16;
            b->SetPixel(x, y, c);
        }
    }
    return b;
}

TEST(MakeReductionPalette, ExactColoursGetEntriesAndKeepTheirPixels) {
    const std::vector<PaletteEntry> exact = {E(255, 255, 255), E(0xC0, 0x20, 0x40)};
    for (std::uint8_t method : {reduction::Quantize, reduction::QuantizeWindows}) {
        SCOPED_TRACE(int(method));
        const auto source = NearWhiteBitmap();
        const auto original = NearWhiteBitmap();
        const PaletteHandle reduced = MakeReductionPalette(*source, method, 8, exact);
        std::vector<std::uint8_t> indices(64 * 64);
        ASSERT_TRUE(MapToPalette(*source, *reduced, method, 0, indices.data()));
        const Palette& palette = *reduced;
        for (const PaletteEntry& want : exact) {
            bool found = false;
            for (std::size_t i = 0; i < palette.Count(); ++i) found |= palette.Entry(i) == want;
            EXPECT_TRUE(found) << int(want.Red) << "," << int(want.Green) << "," << int(want.Blue);
        }
        int checked = 0, wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t c = original->GetPixel(x, y);
                const PaletteEntry was = E(c & 0xFF, (c >> 8) & 0xFF, c >> 16);
                if (was != exact[0] && was != exact[1]) continue;
                ++checked;
                wrong += palette.Entry(indices[static_cast<std::size_t>(y) * 64 + x]) != was;
            }
        }
        EXPECT_EQ(checked, 2 * 32 * 16 + 1);
        EXPECT_EQ(wrong, 0);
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
// system colours, with and without exact colours (the most used one and one met late, whose
// pixels stay out of the tree however many they are), against the tree fed pixel by pixel.
TEST(MakeQuantizedPalette, CountedColoursMakeThePaletteOfTheirPixels) {
    for (const int distinct : {40, 900}) {
        for (const bool system : {false, true}) {
            for (const bool withExact : {false, true}) {
                SCOPED_TRACE(std::to_string(distinct) + (system ? " with system colours" : "") +
                             (withExact ? " with exact colours" : ""));
                Bitmap pixels(120, 50, PixelFormat::Bits24);
                std::uint32_t seed = 5;
                std::vector<ColourUse> uses;
                std::map<std::uint32_t, std::size_t> place;
                for (int y = 0; y < pixels.GetHeight(); ++y)
                    for (int x = 0; x < pixels.GetWidth(); ++x) {
                        // Some colours much more often than others, so that the counts weigh: the
                        // smaller of two draws. An odd factor keeps the colours of the draws apart.
                        const auto draw = [&seed, distinct] {
                            seed = seed * 1103515245u + 12345u;
                            return (seed >> 16) % static_cast<std::uint32_t>(distinct);
                        };
                        const std::uint32_t n = std::min(draw(), draw());
                        const std::uint32_t colour = n * 0x0A0713u & 0xFFFFFF;
                        pixels.SetPixel(x, y, colour);
                        if (place.emplace(colour, uses.size()).second) uses.push_back(ColourUse{colour, 0});
                        ++uses[place[colour]].Hits;
                    }
                std::vector<PaletteEntry> exact;
                if (withExact) {
                    const auto mostUsed = std::max_element(uses.begin(), uses.end(), [](const ColourUse& a, const ColourUse& b) {
                        return a.Hits < b.Hits;
                    });
                    for (const std::uint32_t c : {mostUsed->Colour, uses[uses.size() * 3 / 4].Colour})
                        exact.push_back(E(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                }
                // The many colours are more than a table holds: the tree folds.
                EXPECT_EQ(uses.size() > 256, distinct > 256);
                TDIBReader reader(pixels, PixelFormat::Bits24);
                const PaletteHandle fed = MakeQuantizedPalette(reader, 256, 8, system, exact);
                const PaletteHandle counted = MakeQuantizedPalette(uses, 256, 8, system, exact);
                ASSERT_EQ(fed->Count(), counted->Count());
                for (std::size_t i = 0; i < fed->Count(); ++i) EXPECT_EQ(fed->Entry(i), counted->Entry(i)) << i;
                for (const PaletteEntry& e : exact)
                    EXPECT_NE(std::find(counted->Entries().begin(), counted->Entries().end(), e), counted->Entries().end());
            }
        }
    }
}

}  // namespace
}  // namespace quillon
