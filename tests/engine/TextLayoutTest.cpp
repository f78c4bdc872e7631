#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "gif/GIFMessages.h"
#include "platform/core/ScopedValue.h"
#include "platform/text/TextRenderer.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

constexpr ColourValue Back = 0x203040;
constexpr ColourValue Ink = 0x0000FF;

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ResetJob("", {});
        Job.TextFont.Color = Ink;
        Job.BackColour = Back;
        renderer.SetFont(Job.TextFont);
        cell = renderer.TextHeight();
    }

    void Lay(StringList lines, std::uint8_t justification, int border) {
        Job.TextLines = std::move(lines);
        Job.Justification = justification;
        Job.BorderWidth = border;
        DrawTextLines();
    }

    // The line drawn alone must appear pixel for pixel at (left, top) of the job's bitmap (its
    // cell; glyphs may reach past the cell's sides, so the columns beside it are not compared).
    void ExpectLineAt(const std::string& line, int left, int top) {
        const int width = renderer.TextWidth(line);
        Bitmap alone(width, cell);
        renderer.TextOut(alone, 0, 0, line, Back);
        const Bitmap& image = *Job.WorkBitmap;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(image.GetPixel(left + x, top + y), alone.GetPixel(x, y)) << line << " at " << x << "," << y;
            }
        }
    }

    TextRenderer renderer;
    int cell = 0;
};

TEST_F(TextLayoutTest, TwoLinesLeftJustified) {
    Lay({"Short", "A longer line"}, JustifyLeft, 10);
    const int wide = renderer.TextWidth("A longer line");
    EXPECT_EQ(Job.WorkBitmap->GetWidth(), wide + 20);
    EXPECT_EQ(Job.WorkBitmap->GetHeight(), 2 * cell + 20);
    EXPECT_EQ(cell, 19);
    ExpectLineAt("Short", 10, 10);
    ExpectLineAt("A longer line", 10, 10 + cell);
    EXPECT_EQ(Job.WorkBitmap->GetPixel(0, 0), Back);
}

TEST_F(TextLayoutTest, RightAndCentreJustified) {
    const StringList lines{"x", "Hello world", "ab"};
    const int wide = renderer.TextWidth("Hello world");
    Lay(lines, JustifyRight, 4);
    for (int i = 0; i < 3; ++i) ExpectLineAt(lines[i], 4 + wide - renderer.TextWidth(lines[i]), 4 + i * cell);
    ResetJob("", {});
    Job.TextFont.Color = Ink;
    Job.BackColour = Back;
    Lay(lines, JustifyCentre, 4);
    for (int i = 0; i < 3; ++i) ExpectLineAt(lines[i], 4 + (wide / 2 - renderer.TextWidth(lines[i]) / 2), 4 + i * cell);
}

TEST_F(TextLayoutTest, EmptyLineTakesAFullLineHeight) {
    Lay({"one", "", "three"}, JustifyLeft, 10);
    EXPECT_EQ(Job.WorkBitmap->GetHeight(), 3 * cell + 20);
    ExpectLineAt("three", 10, 10 + 2 * cell);
}

TEST_F(TextLayoutTest, BorderZeroAndNegativeBorder) {
    for (int border : {0, -7}) {
        ResetJob("", {});
        Job.TextFont.Color = Ink;
        Job.BackColour = Back;
        Lay({"Hello"}, JustifyLeft, border);
        EXPECT_EQ(Job.WorkBitmap->GetWidth(), renderer.TextWidth("Hello"));
        EXPECT_EQ(Job.WorkBitmap->GetHeight(), cell);
        ExpectLineAt("Hello", 0, 0);
    }
}

TEST_F(TextLayoutTest, NoTextLeavesTheBitmapWithoutPixels) {
    Lay({}, JustifyLeft, 10);
    EXPECT_TRUE(Job.WorkBitmap->GetEmpty());
    Lay({"", ""}, JustifyLeft, 10);
    EXPECT_TRUE(Job.WorkBitmap->GetEmpty());
}

TEST_F(TextLayoutTest, UnknownJustificationDrawsNoLine) {
    Lay({"Hello"}, 7, 2);
    for (int y = 0; y < Job.WorkBitmap->GetHeight(); ++y) {
        for (int x = 0; x < Job.WorkBitmap->GetWidth(); ++x) ASSERT_EQ(Job.WorkBitmap->GetPixel(x, y), Back);
    }
}

TEST_F(TextLayoutTest, WhiteTextOnWhitePlusOneGetsABlackBackground) {
    Job.TextFont.Color = 0xFFFFFF;
    Job.BackColour = 0x1000000;
    renderer.SetFont(Job.TextFont);
    Job.TextLines = {"Hi"};
    DrawTextLines();
    EXPECT_EQ(Job.WorkBitmap->GetPixel(0, 0), 0u);
}

TEST_F(TextLayoutTest, ImagesAGifCannotHoldAreRefusedBeforeDrawing) {
    Job.TextLines = {"Hi"};
    Job.BorderWidth = 40000;
    EXPECT_THROW(DrawTextLines(), GIFException);
    EXPECT_TRUE(Job.WorkBitmap->GetEmpty());

    Job.BorderWidth = 0;
    Job.TextFont.Size = 2000;
    Job.TextLines = {std::string(40, 'W')};
    EXPECT_THROW(DrawTextLines(), GIFException);

    {
        const ScopedValue limit(PixelMemoryLimit, std::uint64_t{100});
        Job.TextFont.Size = 12;
        Job.TextLines = {"Hello"};
        try {
            DrawTextLines();
            ADD_FAILURE() << "no error";
        } catch (const GIFException& error) {
            EXPECT_STREQ(error.what(), gifmsg::PixelMemoryLimit);
        }
    }
    EXPECT_TRUE(Job.WorkBitmap->GetEmpty());
}

}  // namespace
}  // namespace quillon
