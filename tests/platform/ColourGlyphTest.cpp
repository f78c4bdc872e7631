// Emoji and other colour pictures drawn from a colour face, compared with the colour font's own
// picture read through FreeType here.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "platform/text/FontMatcher.h"
#include "platform/text/TextBoundaries.h"
#include "platform/text/TextRenderer.h"

namespace quillon {
namespace {

constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr const char* EmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

struct Rgb {
    double red = 0, green = 0, blue = 0;
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
    bool Empty() const { return right < 0; }
};

// The character's picture in the colour font's strike laid on white: the average colour over the
// box of its visible pixels, and whether it has strong yellow in it.
std::optional<Rgb> ReferenceColour(char32_t c) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    FT_Face face = nullptr;
    std::optional<Rgb> mean;
    if (FT_New_Face(library, EmojiFont, 0, &face) == 0) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph != 0 && FT_Select_Size(face, 0) == 0 && FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
            const FT_Bitmap& b = face->glyph->bitmap;
            const auto over = [&](unsigned x, unsigned y, int channel) {
                const unsigned char* p = b.buffer + y * b.pitch + 4 * x;
                return p[channel] + 255.0 - p[3];  // premultiplied, on white
            };
            Box box;
            for (unsigned y = 0; y < b.rows; ++y)
                for (unsigned x = 0; x < b.width; ++x)
                    if (b.buffer[y * b.pitch + 4 * x + 3] > 127) box.Add(static_cast<int>(x), static_cast<int>(y));
            Rgb sum;
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x) {
                    sum.blue += over(x, y, 0), sum.green += over(x, y, 1), sum.red += over(x, y, 2);
                }
            const double n = static_cast<double>(box.right - box.left) * (box.bottom - box.top);
            mean = Rgb{sum.red / n, sum.green / n, sum.blue / n};
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return mean;
}

// The same measure of our drawing, over the pixels from column left on.
Rgb DrawnColour(const Bitmap& bitmap, int left) {
    const auto channel = [&](int x, int y, int shift) { return static_cast<double>((bitmap.GetPixel(x, y) >> shift) & 0xFF); };
    Box box;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = left; x < bitmap.GetWidth(); ++x)
            if (bitmap.GetPixel(x, y) != White) box.Add(x, y);
    Rgb sum;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) sum.red += channel(x, y, 0), sum.green += channel(x, y, 8), sum.blue += channel(x, y, 16);
    const double n = std::max(1.0, static_cast<double>(box.right - box.left) * (box.bottom - box.top));
    return Rgb{sum.red / n, sum.green / n, sum.blue / n};
}

// A pixel that a blue glyph on white can make: a blend of the two.
bool IsBlueOnWhite(std::uint32_t pixel) {
    const int red = pixel & 0xFF, green = (pixel >> 8) & 0xFF, blue = (pixel >> 16) & 0xFF;
    return blue == 255 && std::abs(red - green) <= 1;
}

class ColourGlyphTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(EmojiFont) || FontMatcher::Instance().ColourFaces().Count() == 0)
            GTEST_SKIP() << "no colour emoji font is installed (fonts-noto-color-emoji)";
    }
};

// Each text is the letter A, then one character; the A keeps the text colour, and the character
// is drawn in the colour font's own colours when it asks for them, in the text colour otherwise.
TEST_F(ColourGlyphTest, EmojiInTheirColoursTextInItsColour) {
    struct Case {
        const char* name;
        const char* text;     // after the A
        char32_t picture;     // the character whose colour picture is expected, 0 for none
    };
    const Case cases[] = {
        {"grinning face (emoji by default)", "\xF0\x9F\x98\x80", 0x1F600},
        {"smiling face with the emoji selector", "\xE2\x98\xBA\xEF\xB8\x8F", 0x263A},
        {"smiling face alone (text by default)", "\xE2\x98\xBA", 0},
        {"umbrella with rain (emoji by default, an outline font has it too)", "\xE2\x98\x94", 0x2614},
        {"umbrella with rain and the text selector", "\xE2\x98\x94\xEF\xB8\x8E", 0},
        // Only the colour font has a watch: its picture is the best there is.
        {"watch with the text selector", "\xE2\x8C\x9A\xEF\xB8\x8E", 0x231A},
    };
    for (const int size : {12, 36, 96}) {
        TextRenderer renderer;
        Font font;
        font.Name = "Liberation Sans";
        font.Size = size;
        font.Color = Blue;
        renderer.SetFont(font);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
            const std::string text = std::string("A") + c.text;
            Bitmap bitmap(renderer.TextWidth(text), renderer.TextHeight());
            renderer.TextOut(bitmap, 0, 0, text, White);
            const int afterA = renderer.TextWidth("A");
            int aPixels = 0, foreign = 0;
            for (int y = 0; y < bitmap.GetHeight(); ++y)
                for (int x = 0; x < bitmap.GetWidth(); ++x) {
                    const std::uint32_t p = bitmap.GetPixel(x, y);
                    if (x < afterA - 1) {
                        ASSERT_TRUE(IsBlueOnWhite(p)) << "the A at " << x << "," << y;
                        aPixels += p != White;
                    } else if (!IsBlueOnWhite(p)) {
                        ++foreign;
                    }
                }
            EXPECT_GT(aPixels, 0);
            if (c.picture == 0) {
                EXPECT_EQ(foreign, 0) << "drawn in the text colour only";
                continue;
            }
            EXPECT_GT(foreign, size / 2) << "drawn in colours of its own";
            const std::optional<Rgb> expected = ReferenceColour(c.picture);
            ASSERT_TRUE(expected.has_value());
            const Rgb drawn = DrawnColour(bitmap, afterA);
            // Scaling keeps the average; small sizes round the picture's box to whole pixels.
            const double tolerance = size < 20 ? 30 : 14;
            EXPECT_NEAR(drawn.red, expected->red, tolerance);
            EXPECT_NEAR(drawn.green, expected->green, tolerance);
            EXPECT_NEAR(drawn.blue, expected->blue, tolerance);
        }
    }
}

// A flag, a family joined by zero-width joiners and a thumb with its skin tone are each one
// picture of the colour font: as wide as a single emoji, not as its parts side by side.
TEST_F(ColourGlyphTest, SequencesBecomeOnePicture) {
    TextRenderer renderer;
    Font font;
    font.Name = "Liberation Sans";
    font.Size = 24;
    font.Color = Blue;
    renderer.SetFont(font);
    const int single = renderer.TextWidth("\xF0\x9F\x98\x80");
    ASSERT_GT(single, 10);
    for (const char* sequence : {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",  // flag DE
                                 "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",  // family
                                 "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}) {  // thumbs up, medium skin tone
        SCOPED_TRACE(sequence);
        EXPECT_EQ(GraphemeClusterEnds(sequence).size(), 1u);
        EXPECT_EQ(renderer.TextWidth(sequence), single);
    }
}

}  // namespace
}  // namespace quillon
