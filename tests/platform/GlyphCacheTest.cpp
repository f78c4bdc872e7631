#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/TextRenderer.h"

namespace quillon {
namespace {

// A 3 x 2 glyph whose coverage runs from none to full, in a buffer with a wider pitch.
const std::vector<unsigned char> Pixels = {0, 60, 255, 9, 9, 128, 200, 1, 7, 7};
GlyphCoverage Sample() { return GlyphCoverage{-1, 1, 3, 2, 5, Pixels.data()}; }

TEST(GlyphCache, RendersEachKeyOnceAndCopiesTheCoverage) {
    GlyphCache cache;
    int renders = 0;
    const auto render = [&renders] {
        ++renders;
        return std::optional(Sample());
    };
    const auto nothing = [&renders] {
        ++renders;
        return std::optional<GlyphCoverage>();
    };
    const GlyphCache::Key key{1, 16, 40, 0};
    const std::vector<GlyphCache::Key> others = {{2, 16, 40, 0}, {1, 17, 40, 0}, {1, 16, 41, 0}, {1, 16, 40, 32}};
    const std::optional<GlyphCoverage> first = cache.Find(key, render);
    ASSERT_TRUE(first);
    EXPECT_NE(first->Buffer, Pixels.data());  // a copy, rows back to back
    EXPECT_EQ(std::vector<unsigned char>(first->Buffer, first->Buffer + 6), (std::vector<unsigned char>{0, 60, 255, 128, 200, 1}));
    EXPECT_EQ(first->Pitch, 3);
    EXPECT_EQ(first->Left, -1);
    EXPECT_EQ(first->Top, 1);
    cache.Find(key, render);
    EXPECT_EQ(renders, 1);
    for (const GlyphCache::Key& other : others) cache.Find(other, render);
    EXPECT_EQ(renders, 5);
    // A glyph that draws nothing is remembered as such.
    EXPECT_FALSE(cache.Find({9, 16, 3, 0}, nothing));
    EXPECT_FALSE(cache.Find({9, 16, 3, 0}, render));
    EXPECT_EQ(renders, 6);
}

TEST(GlyphCache, StartsAfreshPastItsBound) {
    GlyphCache cache(2000);
    int renders = 0;
    const auto render = [&renders] {
        ++renders;
        return std::optional(Sample());
    };
    for (unsigned glyph = 0; glyph < 100; ++glyph) {
        cache.Find({1, 16, glyph, 0}, render);
        EXPECT_LE(cache.Bytes(), 2000u);
    }
    EXPECT_EQ(renders, 100);
    cache.Find({1, 16, 99, 0}, render);  // still kept
    EXPECT_EQ(renders, 100);
    cache.Find({1, 16, 0, 0}, render);  // long dropped
    EXPECT_EQ(renders, 101);
}

// The 24-bit rows are blended in place; any other format pixel by pixel. Both must agree, with
// the glyph cut by the clip and by the bitmap's edges.
TEST(GlyphCache, CoverageLaysTheColourAlikeInEveryFormat) {
    struct Place {
        int x, y;
        Rect clip;
    };
    const std::vector<Place> places = {{2, 2, {0, 0, 6, 5}}, {0, 1, {0, 0, 6, 5}}, {5, 5, {0, 0, 6, 5}},
                                       {3, 2, {3, 0, 4, 5}}, {2, 2, {-4, -4, 40, 40}}};
    for (const Place& p : places) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        Bitmap rows(6, 5, PixelFormat::Bits24), pixels(6, 5, PixelFormat::Device);
        for (Bitmap* b : {&rows, &pixels}) {
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) b->SetPixel(x, y, 0x102030u * static_cast<std::uint32_t>(x + y));
            DrawCoverage(*b, Sample(), p.x, p.y, p.clip, 0x3366CC);
        }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(rows.GetPixel(x, y), pixels.GetPixel(x, y)) << x << "," << y;
    }
    // Worked by hand: full coverage is the colour, 128 of red over white is half way (rounded).
    Bitmap b(3, 3, PixelFormat::Bits24);
    DrawCoverage(b, Sample(), 1, 1, Rect{0, 0, 3, 3}, 0x0000FF);
    EXPECT_EQ(b.GetPixel(0, 0), 0xFFFFFFu);  // coverage 0
    EXPECT_EQ(b.GetPixel(2, 0), 0x0000FFu);  // 255
    EXPECT_EQ(b.GetPixel(0, 1), 0x7F7FFFu);  // 128: (255 * 127 + 127) / 255 = 127
}

// A renderer that has drawn a text before draws it again as a fresh renderer does.
TEST(GlyphCache, ARendererDrawsAsFreshOnceItHasCachedGlyphs) {
    const std::string text = "Cached glyphs: aaa bbb ggg";
    Font font;
    font.Name = "Liberation Sans";
    font.Size = 14;
    font.Color = 0x204080;
    TextRenderer reused;
    const auto draw = [&text, &font](TextRenderer& renderer, int size) {
        font.Size = size;
        renderer.SetFont(font);
        auto b = std::make_unique<Bitmap>(renderer.TextWidth(text) + 4, renderer.TextHeight() + 4, PixelFormat::Bits24);
        renderer.TextOut(*b, 2, 2, text, 0xE0F0F0);
        return b;
    };
    for (const int size : {14, 30, 14}) {
        const std::unique_ptr<Bitmap> again = draw(reused, size);
        TextRenderer fresh;
        const std::unique_ptr<Bitmap> first = draw(fresh, size);
        ASSERT_EQ(again->GetWidth(), first->GetWidth());
        int differ = 0;
        for (int y = 0; y < first->GetHeight(); ++y)
            for (int x = 0; x < first->GetWidth(); ++x) differ += again->GetPixel(x, y) != first->GetPixel(x, y);
        EXPECT_EQ(differ, 0) << size;
    }
}

}  // namespace
}  // namespace quillon
