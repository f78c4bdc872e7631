// Wrapping and fitting to a box, over texts of many scripts and boxes of many shapes. The
// expectations come from a plain greedy line filler written here, on ICU's break opportunities
// and the renderer's widths: greedy filling gives the fewest lines any wrapping can, so a size at
// which it overflows the box is a size at which nothing fits.
#include "engine/TextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "engine/TextLayout.h"
#include "platform/text/TextBoundaries.h"
#include "platform/text/TextRenderer.h"

namespace quillon {
namespace {

constexpr ColourValue Back = 0x302010;
constexpr ColourValue Ink = 0xF0F0F0;

struct Text {
    const char* name;
    const char* text;
};

const Text Texts[] = {
    {"Latin", "The quick brown fox jumps over the lazy dog, and then it rests for a while."},
    {"German", "Donaudampfschifffahrtsgesellschaftskapit\u00E4n und Rindfleischetikettierungs\u00FCberwachung"},
    {"Arabic", "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C \u0647\u0630\u0627 "
               "\u0646\u0635 \u0639\u0631\u0628\u064A \u0637\u0648\u064A\u0644 \u0642\u0644\u064A\u0644\u0627\u064B"},
    {"Hebrew", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, \u05D6\u05D4\u05D5 \u05D8\u05E7\u05E1\u05D8 "
               "\u05D1\u05E2\u05D1\u05E8\u05D9\u05EA 123 \u05D5\u05E2\u05D5\u05D3"},
    {"Chinese", "\u6211\u4EEC\u7684\u6587\u5B57\u9700\u8981\u5728\u65B9\u6846\u4E2D\u6B63\u786E\u6362\u884C\uFF0C"
                "\u663E\u793A\u51FA\u6765\u3002"},
    {"Japanese", "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3092\u7BB1\u306E\u4E2D\u306B\u53CE\u3081\u3066"
                 "\u8868\u793A\u3057\u307E\u3059\u3002"},
    {"Thai", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E40\u0E1B\u0E47\u0E19\u0E20\u0E32\u0E29\u0E32\u0E17\u0E35"
             "\u0E48\u0E44\u0E21\u0E48\u0E21\u0E35\u0E01\u0E32\u0E23\u0E40\u0E27\u0E49\u0E19\u0E27\u0E23\u0E23\u0E04"},
    {"Emoji", "Family \U0001F469\u200D\U0001F469\u200D\U0001F467 flag \U0001F1E9\U0001F1EA thumbs "
              "\U0001F44D\U0001F3FD and \u2764\uFE0F love"},
    {"LongWord", "Pneumonoultramicroscopicsilicovolcanoconiosispneumonoultramicroscopicsilicovolcanoconiosis"},
};

struct Box {
    int width, height, border;
    std::uint8_t justification;
};

const Box Boxes[] = {
    {240, 90, 10, JustifyLeft}, {120, 160, 6, JustifyCentre}, {400, 40, 4, JustifyRight}, {90, 90, 2, JustifyCentre},
};

// What drawing the line alone changes, from its cell's top-left corner, found from the pixels:
// its cell and every pixel of ink, also where the ink reaches past the cell.
Rect Extent(TextRenderer& renderer, const std::string& line) {
    const int advance = renderer.TextWidth(line), cell = renderer.TextHeight();
    if (line.empty()) return Rect{};
    const int pad = cell;
    Bitmap alone(advance + 2 * pad, cell + 2 * pad);
    alone.Fill(Back);
    renderer.TextOut(alone, pad, pad, line, Back);
    Rect box{0, 0, advance, cell};
    for (int y = 0; y < alone.GetHeight(); ++y) {
        for (int x = 0; x < alone.GetWidth(); ++x) {
            if (alone.GetPixel(x, y) == Back) continue;
            box = Rect{std::min(box.Left, x - pad), std::min(box.Top, y - pad), std::max(box.Right, x - pad + 1),
                       std::max(box.Bottom, y - pad + 1)};
        }
    }
    return box;
}

// The text's lines filled greedily, one break opportunity after the other, by their extent; a
// piece wider than the width alone is cut after the most characters that fit (one at least).
std::vector<std::string> GreedyLines(TextRenderer& renderer, const std::string& text, int width) {
    const auto trimmed = [](std::string_view s) { return std::string(s.substr(0, EndWithoutBlanks(s))); };
    const auto fits = [&](const std::string& s) { return Extent(renderer, s).Width() <= width; };
    std::vector<std::string> lines;
    std::size_t start = 0, end = 0;  // the line so far
    for (const LineBreak& b : LineBreakOpportunities(text)) {
        if (fits(trimmed(std::string_view(text).substr(start, b.At - start)))) {
            end = b.At;
            continue;
        }
        if (end > start) {
            lines.push_back(trimmed(std::string_view(text).substr(start, end - start)));
            start = end;
        }
        while (!fits(trimmed(std::string_view(text).substr(start, b.At - start)))) {
            std::size_t cut = 0;
            for (const std::size_t e : GraphemeClusterEnds(std::string_view(text).substr(start, b.At - start))) {
                if (cut != 0 && !fits(text.substr(start, e))) break;
                cut = e;
            }
            lines.push_back(text.substr(start, cut));
            start += cut;
        }
        end = b.At;
    }
    if (end > start || lines.empty()) lines.push_back(trimmed(std::string_view(text).substr(start, end - start)));
    return lines;
}

// The lines at one size as the box holds them: their extents and the rows the block covers.
struct Filled {
    std::vector<std::string> lines;
    std::vector<Rect> extents;
    int cell = 0;
    int top = 0, bottom = 0;  // from the first cell's top
};

Filled FillAt(TextRenderer& renderer, Font font, int size, const std::string& text, const Box& box) {
    font.Size = size;
    renderer.SetFont(font);
    Filled filled;
    filled.lines = GreedyLines(renderer, text, box.width - 2 * box.border);
    filled.cell = renderer.TextHeight();
    filled.bottom = static_cast<int>(filled.lines.size()) * filled.cell;
    for (std::size_t i = 0; i < filled.lines.size(); ++i) {
        filled.extents.push_back(Extent(renderer, filled.lines[i]));
        const int at = static_cast<int>(i) * filled.cell;
        filled.top = std::min(filled.top, at + filled.extents.back().Top);
        filled.bottom = std::max(filled.bottom, at + filled.extents.back().Bottom);
    }
    return filled;
}

bool Fits(const Filled& filled, const Box& box) {
    for (const Rect& extent : filled.extents)
        if (extent.Width() > box.width - 2 * box.border) return false;
    return filled.bottom - filled.top <= box.height - 2 * box.border;
}

class TextFitTest : public testing::TestWithParam<std::tuple<Text, Box>> {};

TEST_P(TextFitTest, TheLargestSizeThatFitsWithNoInkOutsideTheBox) {
    const auto& [text, box] = GetParam();
    JobRequest request;
    request.TextLines = {text.text};
    request.TextFont.Name = "DejaVu Sans";
    request.TextFont.Color = Ink;
    request.BackColour = Back;
    request.BorderWidth = box.border;
    request.Justification = box.justification;
    request.Layout.BoxWidth = box.width;
    request.Layout.BoxHeight = box.height;
    JobState job(request);
    const TextPlacement placement = PlaceTextLines(job);
    const int size = placement.TextFont.Size;
    DrawTextLines(job);
    const Bitmap& image = *job.WorkBitmap;
    ASSERT_EQ(image.GetWidth(), box.width);
    ASSERT_EQ(image.GetHeight(), box.height);
    EXPECT_TRUE(placement.Cut.empty());
    // (Without a Thai face on the machine, Thai is drawn as boxes, with a warning that says so.)
    for (const std::string& warning : job.Warnings) EXPECT_EQ(warning.find(engmsg::TextCutToFit), std::string::npos) << warning;

    TextRenderer renderer;
    EXPECT_FALSE(Fits(FillAt(renderer, request.TextFont, size + 1, text.text, box), box)) << "one point larger, " << size + 1;
    const Filled filled = FillAt(renderer, request.TextFont, size, text.text, box);
    ASSERT_TRUE(Fits(filled, box)) << "at " << size << " points";

    // The lines are the greedy ones, each with its extent justified inside the border, the block
    // of cells centred in the height unless that would put ink outside; the image is each of them
    // drawn at its place as it is drawn alone (bidi and shaping unchanged), and nothing else.
    ASSERT_EQ(placement.Lines.size(), filled.lines.size());
    const int inside = box.width - 2 * box.border, high = box.height - 2 * box.border;
    int top = box.border + (high - static_cast<int>(filled.lines.size()) * filled.cell) / 2;
    top = std::min(std::max(top, box.border - filled.top), box.border + high - filled.bottom);
    Bitmap expected(box.width, box.height);
    expected.Fill(Back);
    for (std::size_t i = 0; i < filled.lines.size(); ++i) {
        const Rect& extent = filled.extents[i];
        const int width = extent.Width();
        EXPECT_EQ(placement.Lines[i].Text, filled.lines[i]);
        const int left = (box.justification == JustifyLeft    ? box.border
                          : box.justification == JustifyRight ? box.border + inside - width
                                                              : box.border + inside / 2 - width / 2) -
                         extent.Left;
        const int lineTop = top + static_cast<int>(i) * filled.cell;
        EXPECT_EQ(placement.Lines[i].Left, left) << filled.lines[i];
        EXPECT_EQ(placement.Lines[i].Top, lineTop) << filled.lines[i];
        renderer.TextOut(expected, left, lineTop, filled.lines[i], TextRenderer::KeepCell);
    }
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            ASSERT_EQ(image.GetPixel(x, y), expected.GetPixel(x, y)) << "at " << x << "," << y;
        }
    }
    // Nothing reaches the border: its pixels are all the background.
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (x < box.border || y < box.border || x >= box.width - box.border || y >= box.height - box.border) {
                ASSERT_EQ(image.GetPixel(x, y), Back) << "ink in the border at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextsAndBoxes, TextFitTest, testing::Combine(testing::ValuesIn(Texts), testing::ValuesIn(Boxes)),
                         [](const auto& info) {
                             const Box& box = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(box.width) + "x" +
                                    std::to_string(box.height);
                         });

JobRequest Request(StringList lines) {
    JobRequest request;
    request.TextLines = std::move(lines);
    request.TextFont.Name = "DejaVu Sans";
    request.TextFont.Color = Ink;
    request.BackColour = Back;
    return request;
}

// Every pixel of the image is the background but those of the lines drawn at their places.
void ExpectOnlyTheLines(const Bitmap& image, TextRenderer& renderer, const TextPlacement& placement) {
    Bitmap expected(image.GetWidth(), image.GetHeight());
    expected.Fill(Back);
    for (const PlacedLine& line : placement.Lines) renderer.TextOut(expected, *line.Left, line.Top, line.Text, TextRenderer::KeepCell);
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            ASSERT_EQ(image.GetPixel(x, y), expected.GetPixel(x, y)) << "at " << x << "," << y;
        }
    }
}

class WrapTest : public testing::TestWithParam<std::tuple<Text, int>> {};

// Wrapped lines are the greedy ones, none wider than the width, the caller's own lines kept apart.
TEST_P(WrapTest, LinesBreakAtTheLastOpportunityThatFits) {
    const auto& [text, width] = GetParam();
    JobRequest request = Request({text.text, "", "Second paragraph"});
    request.Layout.WrapWidth = width;
    JobState job(request);
    const TextPlacement placement = PlaceTextLines(job);
    DrawTextLines(job);
    TextRenderer renderer;
    renderer.SetFont(request.TextFont);
    std::vector<std::string> expected = GreedyLines(renderer, text.text, width);
    expected.emplace_back();
    for (const std::string& line : GreedyLines(renderer, "Second paragraph", width)) expected.push_back(line);
    std::vector<std::string> lines;
    int widest = 0;
    for (const PlacedLine& line : placement.Lines) {
        lines.push_back(line.Text);
        const int extent = Extent(renderer, line.Text).Width();
        if (GraphemeClusterEnds(line.Text).size() > 1) {
            EXPECT_LE(extent, width) << line.Text;  // (a single character may be wider)
        }
        widest = std::max(widest, renderer.TextWidth(line.Text));
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(job.WorkBitmap->GetWidth(), widest + 20);
    EXPECT_EQ(job.WorkBitmap->GetHeight(), static_cast<int>(lines.size()) * renderer.TextHeight() + 20);
    ExpectOnlyTheLines(*job.WorkBitmap, renderer, placement);
}

INSTANTIATE_TEST_SUITE_P(TextsAndWidths, WrapTest, testing::Combine(testing::ValuesIn(Texts), testing::Values(40, 150, 2000)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
                         });

// A text too long for its box even at the smallest size ends in an ellipsis on the last line
// that fits, with a warning that names what was left out; the ink stays inside the border.
TEST(TextFitCutTest, TheLastLineThatFitsEndsInAnEllipsis) {
    JobRequest request = Request({"One two three four five six seven eight nine ten eleven twelve"});
    request.Layout = TextLayoutSettings{0, 70, 36, 1.0, false};
    request.BorderWidth = 3;
    JobState job(request);
    const TextPlacement placement = PlaceTextLines(job);
    DrawTextLines(job);
    EXPECT_EQ(placement.TextFont.Size, SmallestFittedSize);
    TextRenderer renderer;
    renderer.SetFont(placement.TextFont);
    const int cell = renderer.TextHeight();
    ASSERT_EQ(placement.Lines.size(), static_cast<std::size_t>((36 - 6) / cell));
    const std::string last = placement.Lines.back().Text;
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ(last.substr(last.size() - 3), "\xE2\x80\xA6");
    EXPECT_LE(Extent(renderer, last).Width(), 64);
    // The first word left out would not have fitted after the ellipsis's line.
    ASSERT_EQ(job.Warnings.size(), 1u);
    const std::string& warning = job.Warnings[0];
    ASSERT_EQ(warning.rfind(engmsg::TextCutToFit, 0), 0u) << warning;
    const std::string leftOut = warning.substr(std::string(engmsg::TextCutToFit).size());
    const std::string shown = last.substr(0, last.size() - 3);
    EXPECT_NE(request.TextLines[0].find(shown + " " + leftOut.substr(0, leftOut.find(' '))), std::string::npos)
        << shown << " | " << leftOut;
    EXPECT_GT(Extent(renderer, shown + " " + leftOut.substr(0, leftOut.find(' ')) + "\xE2\x80\xA6").Width(), 64);
    ExpectOnlyTheLines(*job.WorkBitmap, renderer, placement);
    for (int x = 0; x < 70; ++x) {
        for (int y : {0, 1, 2, 33, 34, 35}) ASSERT_EQ(job.WorkBitmap->GetPixel(x, y), Back);
    }
}

// Line spacing moves each line by the factor times the line height, rounded; lines closer than
// their height keep the ink of the line above.
TEST(LineSpacingTest, LinesStandTheFactorOfTheirHeightApart) {
    for (const double spacing : {1.5, 0.6, 2.25}) {
        JobRequest request = Request({"Agj", "Hpy", "Q"});
        request.Layout.LineSpacing = spacing;
        request.BorderWidth = 5;
        JobState job(request);
        const TextPlacement placement = PlaceTextLines(job);
        DrawTextLines(job);
        TextRenderer renderer;
        renderer.SetFont(request.TextFont);
        const int cell = renderer.TextHeight();
        const int step = static_cast<int>(spacing * cell + 0.5);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(placement.Lines[static_cast<std::size_t>(i)].Top, 5 + i * step) << spacing;
        EXPECT_EQ(job.WorkBitmap->GetHeight(), 2 * step + cell + 10) << spacing;
        ExpectOnlyTheLines(*job.WorkBitmap, renderer, placement);
    }
}

}  // namespace
}  // namespace quillon
