#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/OutputPixelLimit.h"
#include "platform/core/Errors.h"
#include "platform/text/TextRenderer.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

constexpr ColourValue Back = 0x203040;
constexpr ColourValue Ink = 0x0000FF;

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        Job().TextFont.Color = Ink;
        Job().BackColour = Back;
        renderer.SetFont(Job().TextFont);
        cell = renderer.TextHeight();
    }

    void Lay(StringList lines, std::uint8_t justification, int border) {
        Job().TextLines = std::move(lines);
        Job().Justification = justification;
        Job().BorderWidth = border;
        DrawTextLines(Job());
    }

    // The line drawn alone must appear pixel for pixel at (left, top) of the job's bitmap (its
    // cell; glyphs may reach past the cell's sides, so the columns beside it are not compared).
    void ExpectLineAt(const std::string& line, int left, int top) {
        const int width = renderer.TextWidth(line);
        Bitmap alone(width, cell);
        renderer.TextOut(alone, 0, 0, line, Back);
        const Bitmap& image = *Job().WorkBitmap;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(image.GetPixel(left + x, top + y), alone.GetPixel(x, y)) << line << " at " << x << "," << y;
            }
        }
    }

    // A new job, as each conversion starts.
    void ResetJob() { job_ = std::make_unique<JobState>(JobRequest{}); }
    JobState& Job() { return *job_; }

    TextRenderer renderer;
    int cell = 0;

private:
    std::unique_ptr<JobState> job_ = std::make_unique<JobState>(JobRequest{});
};

TEST_F(TextLayoutTest, TwoLinesLeftJustified) {
    Lay({"Short", "A longer line"}, JustifyLeft, 10);
    const int wide = renderer.TextWidth("A longer line");
    EXPECT_EQ(Job().WorkBitmap->GetWidth(), wide + 20);
    EXPECT_EQ(Job().WorkBitmap->GetHeight(), 2 * cell + 20);
    EXPECT_EQ(cell, 19);
    ExpectLineAt("Short", 10, 10);
    ExpectLineAt("A longer line", 10, 10 + cell);
    EXPECT_EQ(Job().WorkBitmap->GetPixel(0, 0), Back);
}

TEST_F(TextLayoutTest, RightAndCentreJustified) {
    const StringList lines{"x", "Hello world", "ab"};
    const int wide = renderer.TextWidth("Hello world");
    Lay(lines, JustifyRight, 4);
    for (int i = 0; i < 3; ++i) ExpectLineAt(lines[i], 4 + wide - renderer.TextWidth(lines[i]), 4 + i * cell);
    ResetJob();
    Job().TextFont.Color = Ink;
    Job().BackColour = Back;
    Lay(lines, JustifyCentre, 4);
    for (int i = 0; i < 3; ++i) ExpectLineAt(lines[i], 4 + (wide / 2 - renderer.TextWidth(lines[i]) / 2), 4 + i * cell);
}

TEST_F(TextLayoutTest, EmptyLineTakesAFullLineHeight) {
    Lay({"one", "", "three"}, JustifyLeft, 10);
    EXPECT_EQ(Job().WorkBitmap->GetHeight(), 3 * cell + 20);
    ExpectLineAt("three", 10, 10 + 2 * cell);
}

TEST_F(TextLayoutTest, BorderZeroAndNegativeBorder) {
    for (int border : {0, -7}) {
        ResetJob();
        Job().TextFont.Color = Ink;
        Job().BackColour = Back;
        Lay({"Hello"}, JustifyLeft, border);
        EXPECT_EQ(Job().WorkBitmap->GetWidth(), renderer.TextWidth("Hello"));
        EXPECT_EQ(Job().WorkBitmap->GetHeight(), cell);
        ExpectLineAt("Hello", 0, 0);
    }
}

// Glyphs that reach past their advance (an italic overhang, a final italic f) widen the image
// rather than losing columns: every pixel of ink the line has when drawn alone with room all
// round is in the image, and the outermost columns and rows hold ink.
TEST_F(TextLayoutTest, InkPastTheAdvanceWidensTheImage) {
    for (const char* line : {"Chef", "fjord f", "Wolf"}) {
        ResetJob();
        Job().TextFont.Color = Ink;
        Job().BackColour = Back;
        Job().TextFont.Size = 72;
        Job().TextFont.Style.Italic = true;
        renderer.SetFont(Job().TextFont);
        Lay({line}, JustifyLeft, 0);
        const int advance = renderer.TextWidth(line), height = renderer.TextHeight();
        Bitmap roomy(advance + 2 * height, 3 * height);
        roomy.Fill(Back);
        renderer.TextOut(roomy, height, height, line, Back);
        const auto ink = [](const Bitmap& b) {
            int count = 0;
            for (int y = 0; y < b.GetHeight(); ++y)
                for (int x = 0; x < b.GetWidth(); ++x) count += b.GetPixel(x, y) != Back;
            return count;
        };
        const Bitmap& image = *Job().WorkBitmap;
        EXPECT_EQ(ink(image), ink(roomy)) << line;
        EXPECT_GT(image.GetWidth(), advance) << line;
        for (const int x : {0, image.GetWidth() - 1}) {
            bool inked = false;
            for (int y = 0; y < image.GetHeight(); ++y) inked = inked || image.GetPixel(x, y) != Back;
            EXPECT_TRUE(inked || x < advance) << line << ": column " << x << " is bare";
        }
    }
}

TEST_F(TextLayoutTest, NoTextLeavesTheBitmapWithoutPixels) {
    Lay({}, JustifyLeft, 10);
    EXPECT_TRUE(Job().WorkBitmap->GetEmpty());
    Lay({"", ""}, JustifyLeft, 10);
    EXPECT_TRUE(Job().WorkBitmap->GetEmpty());
}

TEST_F(TextLayoutTest, UnknownJustificationDrawsNoLine) {
    Lay({"Hello"}, 7, 2);
    for (int y = 0; y < Job().WorkBitmap->GetHeight(); ++y) {
        for (int x = 0; x < Job().WorkBitmap->GetWidth(); ++x) ASSERT_EQ(Job().WorkBitmap->GetPixel(x, y), Back);
    }
}

TEST_F(TextLayoutTest, WhiteTextOnWhitePlusOneGetsABlackBackground) {
    Job().TextFont.Color = 0xFFFFFF;
    Job().BackColour = 0x1000000;
    renderer.SetFont(Job().TextFont);
    Job().TextLines = {"Hi"};
    DrawTextLines(Job());
    EXPECT_EQ(Job().WorkBitmap->GetPixel(0, 0), 0u);
}

TEST_F(TextLayoutTest, ImagesAGifCannotHoldAreRefusedBeforeDrawing) {
    Job().TextLines = {"Hi"};
    Job().BorderWidth = 40000;
    EXPECT_THROW(DrawTextLines(Job()), GIFException);
    EXPECT_TRUE(Job().WorkBitmap->GetEmpty());

    Job().BorderWidth = 0;
    Job().TextFont.Size = 2000;
    Job().TextLines = {std::string(40, 'W')};
    EXPECT_THROW(DrawTextLines(Job()), GIFException);
    EXPECT_TRUE(Job().WorkBitmap->GetEmpty());
}

// Sets QUILLON_MAX_PIXELS for one test and puts the old value back afterwards.
class PixelLimitTest : public TextLayoutTest {
protected:
    void SetUp() override {
        TextLayoutTest::SetUp();
        if (const char* old = std::getenv(engmsg::MaxPixelsVariable)) saved = old;
    }
    void TearDown() override {
        if (saved) setenv(engmsg::MaxPixelsVariable, saved->c_str(), 1);
        else unsetenv(engmsg::MaxPixelsVariable);
    }
    // The variable as a request made now takes it.
    void SetLimit(const std::string& value) {
        setenv(engmsg::MaxPixelsVariable, value.c_str(), 1);
        Job().OutputPixelLimit = OutputPixelLimitSetting::FromEnvironment();
    }

    // The message DrawTextLines gives, or "" when it draws.
    std::string Refusal() {
        try {
            DrawTextLines(Job());
            return "";
        } catch (const GIFException& error) {
            EXPECT_TRUE(Job().WorkBitmap->GetEmpty()) << "a refused image must not get a bitmap";
            return error.what();
        }
    }

    std::optional<std::string> saved;
};

TEST_F(PixelLimitTest, TheLimitIsTheLargestImageAllowed) {
    Job().TextLines = {"Hello"};
    const std::int64_t width = renderer.TextWidth("Hello") + 20, height = cell + 20;
    const std::uint64_t exact = static_cast<std::uint64_t>(width * height);

    SetLimit(std::to_string(exact));
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(Job().WorkBitmap->GetWidth(), width);

    ResetJob();
    Job().TextLines = {"Hello"};
    SetLimit(std::to_string(exact - 1));
    const std::string message = Refusal();
    EXPECT_EQ(message, OverPixelLimitMessage(width, height, exact - 1, true));
    EXPECT_NE(message.find(std::to_string(width) + " x " + std::to_string(height) + " pixels"), std::string::npos);
    EXPECT_NE(message.find("QUILLON_MAX_PIXELS"), std::string::npos);
}

TEST_F(PixelLimitTest, AHugeTextIsRefusedAtTheFirstLineThatPassesTheLimit) {
    // The first line alone passes the limit: the size named is the one measured so far.
    Job().TextLines = {"Wide line", "x", "y"};
    const std::int64_t width = renderer.TextWidth("Wide line") + 20, height = cell + 20;
    SetLimit(std::to_string(width * height - 1));
    EXPECT_EQ(Refusal(), OverPixelLimitMessage(width, height, static_cast<std::uint64_t>(width * height - 1), false));
}

// An empty value is how many shells and service files leave a variable unset.
TEST_F(PixelLimitTest, WithoutTheVariableOrWithAnEmptyOneTheLimitIs128Megapixels) {
    for (const bool empty : {false, true}) {
        if (empty) SetLimit("");
        else unsetenv(engmsg::MaxPixelsVariable);
        Job().OutputPixelLimit = OutputPixelLimitSetting::FromEnvironment();
        Job().TextLines = {"Hi"};
        Job().BorderWidth = 6000;  // about 12000 x 12000 pixels, 144 megapixels
        const std::int64_t side = 12000;
        EXPECT_EQ(Refusal(), OverPixelLimitMessage(renderer.TextWidth("Hi") + side, cell + side, 128'000'000, true))
            << (empty ? "empty" : "unset");
    }
}

TEST_F(PixelLimitTest, AValueThatIsNoWholePositiveNumberIsAnError) {
    Job().TextLines = {"Hi"};
    for (const std::string value : {"abc", "0", "-5", "12x", " 100", "1e9", "99999999999999999999"}) {
        SetLimit(value);  // taking it into the request is no failure yet
        try {
            DrawTextLines(Job());
            ADD_FAILURE() << "accepted '" << value << "'";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.what(), engmsg::BadPixelLimit + value + "'");
        }
    }
}

// The limit travels with the request: a job never looks at the variable, which another thread
// (or the window, between two previews) may change meanwhile.
TEST_F(PixelLimitTest, TheRequestKeepsTheLimitItWasMadeWith) {
    Job().TextLines = {"Hello"};
    const std::int64_t width = renderer.TextWidth("Hello") + 20, height = cell + 20;
    SetLimit("1000");
    unsetenv(engmsg::MaxPixelsVariable);
    EXPECT_EQ(Refusal(), OverPixelLimitMessage(width, height, 1000, true));

    ResetJob();
    Job().TextLines = {"Hello"};
    Job().OutputPixelLimit = OutputPixelLimitSetting(static_cast<std::uint64_t>(width * height));
    SetLimit("abc");  // and taken into a request of its own
    const OutputPixelLimitSetting refused = Job().OutputPixelLimit;
    Job().OutputPixelLimit = OutputPixelLimitSetting(static_cast<std::uint64_t>(width * height));
    EXPECT_EQ(Refusal(), "");
    EXPECT_THROW(refused.Value(), ConvertError);
}

}  // namespace
}  // namespace quillon
