#include "engine/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <optional>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/OutputPixelLimit.h"
#include "platform/text/GraphemeClusters.h"
#include "platform/text/TextRenderer.h"
#include "reduce/GIFException.h"

namespace quillon {

namespace {

// The canvas takes the low 24 bits; the background of white text (white plus one) is black.
constexpr ColourValue CanvasColour(ColourValue colour) { return colour & 0xFFFFFF; }

// A line measured only up to the largest side; longer ones are not measured in full for the
// message, as their shaping alone would take seconds.
constexpr std::size_t MaxLineMeasuredForTheMessage = 100'000;

[[noreturn]] void RefuseSize(std::int64_t width, std::int64_t height, bool atLeast) {
    throw GIFException(std::string("Image of ") + (atLeast ? "at least " : "") + std::to_string(width) + " x " +
                       std::to_string(height) +
                       " pixels is larger than a GIF can hold (" + std::to_string(MaxImageSide) + " x " +
                       std::to_string(MaxImageSide) + ")");
}

struct LineBox {
    int width = 0;
    int height = 0;
};

// Measures every line. The sizes are checked as they grow, so that a huge text is refused
// before all of it is measured.
std::vector<LineBox> MeasureLines(const JobState& job, TextRenderer& renderer, std::int64_t border, std::uint64_t pixelLimit,
                                  std::int64_t& widest, std::int64_t& total) {
    const StringList& lines = job.TextLines;
    const bool anyText = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    // An empty line takes the height of the first line with text; with no text at all there is
    // no height to take, and such lines get none (the image then stays without pixels).
    const int cellHeight = anyText ? renderer.TextHeight() : 0;
    std::vector<LineBox> boxes;
    boxes.reserve(lines.Count());
    widest = 0;
    total = 0;
    for (const std::string& line : lines) {
        job.StopIfCancelled();  // thousands of long lines take a while to measure
        const LineBox box{renderer.TextWidth(line, MaxImageSide), cellHeight};
        widest = std::max<std::int64_t>(widest, box.width);
        total += box.height;
        if (widest + 2 * border > MaxImageSide || total + 2 * border > MaxImageSide) {
            // The measure stopped at the largest side: the message names the line's true width.
            const bool capped = box.width >= MaxImageSide;
            const bool measurable = line.size() <= MaxLineMeasuredForTheMessage;
            if (capped && measurable) widest = std::max<std::int64_t>(widest, renderer.TextWidth(line));
            RefuseSize(widest + 2 * border, total + 2 * border, capped && !measurable);
        }
        if (widest > 0 && total > 0) {
            CheckOutputPixels(widest + 2 * border, total + 2 * border, pixelLimit, boxes.size() + 1 == lines.Count());
        }
        boxes.push_back(box);
    }
    return boxes;
}

// Where a line starts; a line with an unknown justification code is not drawn at all.
std::optional<int> LineLeft(std::uint8_t justification, int border, int widest, int width) {
    switch (justification) {
        case JustifyLeft: return border;
        case JustifyRight: return border + (widest - width);
        case JustifyCentre: return border + (widest / 2 - width / 2);  // each half truncated on its own
        default: return std::nullopt;
    }
}

// One warning for the whole text, naming each character once.
void ReportMissingCharacters(JobState& job, const std::vector<char32_t>& missing) {
    if (missing.empty()) return;
    constexpr std::size_t Named = 16;
    std::string list;
    for (std::size_t i = 0; i < std::min(missing.size(), Named); ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", i == 0 ? "" : " ", static_cast<unsigned>(missing[i]));
        list += code;
    }
    if (missing.size() > Named) list += " and " + std::to_string(missing.size() - Named) + " more";
    job.ReportWarning(engmsg::MissingCharacters + list);
}

// The front of the line that holds at most budget characters; the budget shrinks by as many.
std::string ShownPart(const std::string& line, std::size_t& budget) {
    if (budget == AllCharacters) return line;
    const std::vector<std::size_t> ends = GraphemeClusterEnds(line);
    const std::size_t shown = std::min(budget, ends.size());
    budget -= shown;
    return shown == 0 ? std::string() : line.substr(0, ends[shown - 1]);
}

}  // namespace

std::size_t CountTextCharacters(const JobState& job) {
    std::size_t count = 0;
    for (const std::string& line : job.TextLines) count += GraphemeClusterEnds(line).size();
    return count;
}

void FillBackground(JobState& job, ColourValue colour) {
    Bitmap& bitmap = *job.WorkBitmap;
    // A freshly sized bitmap is white everywhere, so the flood covers all of it; filling it
    // directly gives the same pixels at a fraction of the cost (measured: 0.6 s to 0.2 s for a
    // 200-line text).
    const bool allWhite = bitmap.GetWidth() > 1 && bitmap.GetHeight() > 1 && bitmap.IsAll(BitmapWhite);
    if (allWhite) bitmap.Fill(CanvasColour(colour));
    else bitmap.FloodFill(1, 1, BitmapWhite, CanvasColour(colour));
}

TextPlacement PlaceTextLines(JobState& job) {
    TextRenderer& renderer = job.Renderer();
    renderer.SetFont(job.TextFont);
    // A negative border would crop the text; it counts as no border.
    const int border = std::max(0, job.BorderWidth);

    std::int64_t widest = 0;
    std::int64_t total = 0;
    const std::uint64_t limit = job.MaxOutputPixels != 0 ? job.MaxOutputPixels : OutputPixelLimit();
    const std::vector<LineBox> boxes = MeasureLines(job, renderer, border, limit, widest, total);
    TextPlacement placement;
    if (widest > 0 && total > 0) {
        placement.Width = static_cast<int>(widest + 2 * border);
        placement.Height = static_cast<int>(total + 2 * border);
    }
    int y = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        placement.Lines.push_back(PlacedLine{LineLeft(job.Justification, border, static_cast<int>(widest), boxes[i].width), y + border});
        y += boxes[i].height;
    }
    return placement;
}

void DrawTextLines(JobState& job, std::size_t shownCharacters) {
    TextRenderer& renderer = job.Renderer();
    const TextPlacement placement = PlaceTextLines(job);
    if (placement.Width > 0) {
        job.WorkBitmap->SetSize(placement.Width, placement.Height);
        FillBackground(job, job.BackColour);
    }

    const int count = static_cast<int>(placement.Lines.size());
    std::size_t budget = shownCharacters;
    for (int i = 0; i < count; ++i) {
        const PlacedLine& line = placement.Lines[static_cast<std::size_t>(i)];
        const std::string shown = ShownPart(job.TextLines[i], budget);
        if (line.Left && (shownCharacters == AllCharacters || !shown.empty())) {
            renderer.TextOut(*job.WorkBitmap, *line.Left, line.Top, shown, TextCanvasColour(job));
        }
        job.ReportProgress(i, count - 1);
    }
    if (shownCharacters == AllCharacters) ReportMissingCharacters(job, renderer.MissingCharacters());
}

std::uint32_t TextCanvasColour(const JobState& job) { return CanvasColour(job.BackColour); }

}  // namespace quillon
