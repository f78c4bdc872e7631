#include "platform/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/text/FontMatcher.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Grey = 0x808080;

Font MakeFont(const char* name, int size = 12, FontStyle style = {}) {
    Font font;
    font.Name = name;
    font.Size = size;
    font.Color = Red;
    font.Style = style;
    return font;
}

class TextRendererTest : public testing::Test {
protected:
    void SetUp() override {
        const FaceList faces = FontMatcher::Instance().Match("Liberation Serif", false, false);
        if (faces[0].Path.find("LiberationSerif") == std::string::npos) GTEST_SKIP() << "Liberation fonts are not installed";
    }

    // The line drawn alone on white, on a bitmap just as wide as the line.
    std::unique_ptr<Bitmap> Draw(const std::string& line) {
        auto bitmap = std::make_unique<Bitmap>(std::max(1, renderer.TextWidth(line)), renderer.TextHeight());
        renderer.TextOut(*bitmap, 0, 0, line, White);
        return bitmap;
    }

    static int InkPixels(const Bitmap& bitmap, int left, int right) {
        int ink = 0;
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            for (int x = left; x < right; ++x) ink += bitmap.GetPixel(x, y) != White;
        }
        return ink;
    }

    TextRenderer renderer;
};

TEST_F(TextRendererTest, CellHeightFollowsTheWindowsMetricsRoundedUp) {
    renderer.SetFont(MakeFont("Times New Roman"));
    EXPECT_EQ(renderer.Ascent(), 15);
    EXPECT_EQ(renderer.TextHeight(), 19);
    renderer.SetFont(MakeFont("Times New Roman", 11));  // 15 pixels: 13.37 + 3.24 rounded up
    EXPECT_EQ(renderer.TextHeight(), 18);
}

TEST_F(TextRendererTest, WidthsAreWholePixelAdvancesWithoutKerning) {
    renderer.SetFont(MakeFont("Times New Roman"));
    // Rounded advances at 16 pixels: H 12, e 7, l 4, o 8, blank 4, w 12, r 5, d 8.
    EXPECT_EQ(renderer.TextWidth("Hello"), 35);
    EXPECT_EQ(renderer.TextWidth("Hello world"), 76);
    EXPECT_EQ(renderer.TextWidth("AV"), renderer.TextWidth("A") + renderer.TextWidth("V"));
    EXPECT_EQ(renderer.TextWidth(""), 0);
}

TEST_F(TextRendererTest, AliasesResolveToTheLiberationFaces) {
    const std::pair<const char*, const char*> cases[] = {
        {"Times New Roman", "LiberationSerif-Regular"},
        {"courier", "LiberationMono-Regular"},
        {"Courier", "LiberationMono-Regular"},
    };
    for (const auto& [family, file] : cases) {
        EXPECT_NE(FontMatcher::Instance().Match(family, false, false)[0].Path.find(file), std::string::npos) << family;
    }
    const FaceList boldItalic = FontMatcher::Instance().Match("courier", true, true);
    EXPECT_NE(boldItalic[0].Path.find("LiberationMono-BoldItalic"), std::string::npos);
    EXPECT_FALSE(boldItalic[0].SyntheticBold);
    EXPECT_FALSE(boldItalic[0].SyntheticItalic);
}

// Another package's configuration may send "courier" and "Times New Roman" elsewhere; our own
// aliases still win.
TEST_F(TextRendererTest, AliasesHoldAgainstOtherConfiguration) {
    const auto dir = test::ProcessTempDir("quillon_fontconfig_test");
    std::filesystem::create_directories(dir);
    const auto file = dir / "fonts.conf";
    std::ofstream(file) << R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
<include ignore_missing="yes">/etc/fonts/fonts.conf</include>
<alias binding="strong"><family>courier</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
<alias binding="strong"><family>Times New Roman</family><prefer><family>DejaVu Serif</family></prefer></alias>
</fontconfig>)";
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    FontMatcher matcher;
    unsetenv("FONTCONFIG_FILE");
    const FaceList mono = matcher.Match("courier", false, false);
    EXPECT_NE(mono[0].Path.find("LiberationMono-Regular"), std::string::npos) << mono[0].Path;
    const FaceList serif = matcher.Match("Times New Roman", false, false);
    EXPECT_NE(serif[0].Path.find("LiberationSerif-Regular"), std::string::npos) << serif[0].Path;
    // The hostile rule does take effect for the face Quillon does not name itself.
    EXPECT_NE(matcher.Match("DejaVu Sans Mono", false, false)[0].Path.find("DejaVuSansMono"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(TextRendererTest, TextOutPaintsTheCellOpaqueAndTheGlyphsAntialiased) {
    renderer.SetFont(MakeFont("Times New Roman"));
    Bitmap bitmap(100, 40);
    bitmap.Fill(Grey);
    renderer.TextOut(bitmap, 5, 7, "Hello", White);
    const int width = renderer.TextWidth("Hello");
    int red = 0, blended = 0, white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t c = bitmap.GetPixel(x, y);
            const bool inCell = x >= 5 && x < 5 + width && y >= 7 && y < 7 + 19;
            if (!inCell) {
                ASSERT_EQ(c, Grey) << x << "," << y;
                continue;
            }
            // Every cell pixel lies between the fill and the font colour: red stays 255.
            ASSERT_EQ(c & 0xFF, 0xFFu) << x << "," << y;
            ASSERT_EQ((c >> 8) & 0xFF, (c >> 16) & 0xFF);
            red += c == Red;
            white += c == White;
            blended += c != Red && c != White;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blended, 10);
    EXPECT_GT(white, red);
}

TEST_F(TextRendererTest, MissingGlyphComesFromAFallbackFace) {
    renderer.SetFont(MakeFont("Times New Roman"));
    // Liberation Serif has no snowman; DejaVu has. A code point no installed font has shows the
    // face's missing-glyph box instead, which must look different.
    const auto snowmanBitmap = Draw("\u2603");
    const auto missingBitmap = Draw("\U0010FFFD");
    const Bitmap &snowman = *snowmanBitmap, &missing = *missingBitmap;
    EXPECT_GT(InkPixels(snowman, 0, snowman.GetWidth()), 0);
    bool differ = snowman.GetWidth() != missing.GetWidth();
    for (int y = 0; !differ && y < snowman.GetHeight(); ++y) {
        for (int x = 0; x < snowman.GetWidth(); ++x) differ |= snowman.GetPixel(x, y) != missing.GetPixel(x, y);
    }
    EXPECT_TRUE(differ);
}

TEST_F(TextRendererTest, ACharacterNoFaceHasIsAVisibleBoxAndListedOnce) {
    renderer.SetFont(MakeFont("Times New Roman", 30));
    // Plane 16's private use point is in no installed face; the joiner and the tab draw nothing.
    const auto bitmap = Draw("\U0010FFFD\u200D\t\U0010FFFD");
    int solid = 0;
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        for (int x = 0; x < bitmap->GetWidth(); ++x) solid += bitmap->GetPixel(x, y) == Red;
    }
    EXPECT_GT(solid, 2 * renderer.TextHeight()) << "two outlined boxes in the font colour";
    EXPECT_EQ(renderer.MissingCharacters(), std::vector<char32_t>{0x10FFFD});
}

// Marks that no installed face has (Mende Kikakui, Brahmi and Kharoshthi signs) share a cluster
// with the letter before them: each is still a box of its own and named, whatever the cluster.
TEST_F(TextRendererTest, EveryCharacterNoFaceHasInAClusterIsABoxAndNamed) {
    renderer.SetFont(MakeFont("Times New Roman", 30));
    const struct {
        const char* text;
        const char* alone;  // the text without the characters no face has
        std::vector<char32_t> missing;
    } cases[] = {
        {"a\U0001E8D0", "a", {0x1E8D0}},
        {"e\U00011046\U00010A38", "e", {0x10A38, 0x11046}},
        {"\U0010FFFD\U0001E8D0", "", {0x1E8D0, 0x10FFFD}},
    };
    const auto solid = [](const Bitmap& bitmap) {
        int count = 0;
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            for (int x = 0; x < bitmap.GetWidth(); ++x) count += bitmap.GetPixel(x, y) == Red;
        }
        return count;
    };
    for (const auto& c : cases) {
        renderer.SetFont(MakeFont("Times New Roman", 30));
        const int without = *c.alone ? solid(*Draw(c.alone)) : 0;
        renderer.SetFont(MakeFont("Times New Roman", 30));
        const auto drawn = Draw(c.text);
        EXPECT_EQ(renderer.MissingCharacters(), c.missing) << c.text;
        // Each box has two uprights of most of the ascent in the font colour.
        EXPECT_GE(solid(*drawn) - without, static_cast<int>(c.missing.size()) * renderer.Ascent()) << c.text;
    }
}

TEST_F(TextRendererTest, AVeryLongLineIsMeasuredInPiecesAndStopsPastTheLimit) {
    renderer.SetFont(MakeFont("Times New Roman"));
    // Whole-pixel advances without kerning add up, so the pieces must give the sum exactly.
    std::string line;
    for (int i = 0; i < 40000; ++i) line += "ab ";
    const int word = renderer.TextWidth("ab ");
    EXPECT_EQ(renderer.TextWidth(line), 40000 * word);
    EXPECT_EQ(renderer.TextWidth(line, 1000), 1001);
    // Drawing goes piece after piece: the last word ends where the measure says.
    auto bitmap = std::make_unique<Bitmap>(40000 * word, renderer.TextHeight());
    renderer.TextOut(*bitmap, 0, 0, line, White);
    EXPECT_GT(InkPixels(*bitmap, 40000 * word - word, 40000 * word), 0);
}

// A line too long to shape at once is cut into pieces between grapheme clusters: a letter keeps
// its accent, as in a short line.
TEST_F(TextRendererTest, ALongLineIsShapedInPiecesThatKeepEachLetterWithItsMarks) {
    renderer.SetFont(MakeFont("Times New Roman"));
    std::string line;
    constexpr int Letters = 30000;  // 90000 bytes, more than one piece
    for (int i = 0; i < Letters; ++i) line += "e\u0301";
    const int letter = renderer.TextWidth("\u00E9");
    ASSERT_EQ(renderer.TextWidth(line), Letters * letter);
    // Around the first piece's end (65536 bytes, inside the 21846th letter) every letter is
    // drawn as the precomposed one.
    Bitmap bitmap(Letters * letter, renderer.TextHeight());
    renderer.TextOut(bitmap, 0, 0, line, White);
    const auto alone = Draw("\u00E9");
    for (int i = 21840; i < 21852; ++i)
        for (int y = 0; y < alone->GetHeight(); ++y)
            for (int x = 0; x < letter; ++x)
                ASSERT_EQ(bitmap.GetPixel(i * letter + x, y), alone->GetPixel(x, y)) << "letter " << i << " at " << x << "," << y;
}

TEST_F(TextRendererTest, CombiningAccentIsShapedLikeThePrecomposedLetter) {
    renderer.SetFont(MakeFont("Times New Roman"));
    EXPECT_EQ(renderer.TextWidth("e\u0301"), renderer.TextWidth("\u00E9"));
}

TEST_F(TextRendererTest, RightToLeftTextIsDrawnInDisplayOrder) {
    renderer.SetFont(MakeFont("Times New Roman"));
    const std::string alef = "\u05D0", bet = "\u05D1";
    const auto wordBitmap = Draw(alef + bet);  // alef first in memory, so rightmost on screen
    const auto leftBitmap = Draw(bet);
    const auto rightBitmap = Draw(alef);
    const Bitmap &word = *wordBitmap, &left = *leftBitmap, &right = *rightBitmap;
    ASSERT_EQ(word.GetWidth(), left.GetWidth() + right.GetWidth());
    for (int y = 0; y < word.GetHeight(); ++y) {
        for (int x = 0; x < left.GetWidth(); ++x) ASSERT_EQ(word.GetPixel(x, y), left.GetPixel(x, y));
        for (int x = 0; x < right.GetWidth(); ++x) ASSERT_EQ(word.GetPixel(left.GetWidth() + x, y), right.GetPixel(x, y));
    }
}

// A line takes the direction of its first strong character, as browsers lay it out: each line
// is drawn as its parts drawn alone, left to right on the page.
TEST_F(TextRendererTest, ParagraphDirectionIsThatOfTheFirstStrongCharacter) {
    renderer.SetFont(MakeFont("DejaVu Sans"));
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD", olam = "\u05E2\u05D5\u05DC\u05DD";
    struct Case {
        std::string line;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {shalom + ", " + olam + "!", {"!", shalom + ", " + olam}},  // the "!" at the left end
        {"(" + shalom + ") 123", {"123 ", "(" + shalom + ")"}},      // the number on the left
        {"abc " + shalom + "!", {"abc ", shalom, "!"}},              // left to right: "!" on the right
        {"123 " + shalom, {shalom, " 123"}},                         // digits are not strong
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto whole = Draw(c.line);
        int x0 = 0;
        for (const std::string& part : c.parts) {
            const auto alone = Draw(part);
            for (int y = 0; y < alone->GetHeight(); ++y)
                for (int x = 0; x < renderer.TextWidth(part); ++x)
                    ASSERT_EQ(whole->GetPixel(x0 + x, y), alone->GetPixel(x, y)) << part << " at " << x << "," << y;
            x0 += renderer.TextWidth(part);
        }
        EXPECT_EQ(x0, whole->GetWidth());
    }
}

TEST_F(TextRendererTest, BoldIsWiderAndUnderlineIsAFullWidthStroke) {
    renderer.SetFont(MakeFont("Times New Roman"));
    const int regular = renderer.TextWidth("Hello world");
    renderer.SetFont(MakeFont("Times New Roman", 12, FontStyle{true, false, false}));
    EXPECT_GT(renderer.TextWidth("Hello world"), regular);

    renderer.SetFont(MakeFont("Times New Roman", 12, FontStyle{false, false, true}));
    const auto underlinedBitmap = Draw("a b");
    const Bitmap& underlined = *underlinedBitmap;
    int fullRows = 0;
    for (int y = renderer.Ascent(); y < underlined.GetHeight(); ++y) {
        bool full = true;
        for (int x = 0; x < underlined.GetWidth(); ++x) full &= underlined.GetPixel(x, y) == Red;
        fullRows += full;
    }
    EXPECT_GE(fullRows, 1);
}

TEST_F(TextRendererTest, SizesBelowOneAndTooLarge) {
    EXPECT_EQ(TextRenderer::PixelSize(12), 16);
    EXPECT_EQ(TextRenderer::PixelSize(11), 15);  // 14.67
    EXPECT_EQ(TextRenderer::PixelSize(0), 16);
    EXPECT_EQ(TextRenderer::PixelSize(-12), 16);
    EXPECT_EQ(TextRenderer::PixelSize(-2147483647 - 1), 2147483647);
    EXPECT_THROW(renderer.SetFont(MakeFont("Times New Roman", 60000)), InvalidGraphic);
}

}  // namespace
}  // namespace quillon
