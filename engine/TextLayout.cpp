#include "engine/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <optional>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/LinePlacement.h"
#include "engine/TextFit.h"
#include "engine/OutputPixelLimit.h"
#include "platform/text/TextBoundaries.h"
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

// Measures every line. The sizes are checked as they grow, so that a huge text is refused
// before all of it is measured.
std::vector<TextRenderer::LineExtent> MeasureLines(const JobState& job, TextRenderer& renderer, const std::vector<std::string>& lines,
                                                   const LinePitch& pitch, std::int64_t border, std::uint64_t pixelLimit,
                                                   std::int64_t& widest) {
    std::vector<TextRenderer::LineExtent> extents;
    extents.reserve(lines.size());
    widest = 0;
    for (const std::string& line : lines) {
        job.StopIfCancelled();  // thousands of long lines take a while to measure
        const TextRenderer::LineExtent extent = renderer.MeasureLine(line, MaxImageSide);
        widest = std::max<std::int64_t>(widest, extent.Advance);
        const std::int64_t total = pitch.Block(extents.size() + 1);
        if (widest + 2 * border > MaxImageSide || total + 2 * border > MaxImageSide) {
            // The measure stopped at the largest side: the message names the line's true width.
            const bool capped = extent.Advance >= MaxImageSide;
            const bool measurable = line.size() <= MaxLineMeasuredForTheMessage;
            if (capped && measurable) widest = std::max<std::int64_t>(widest, renderer.TextWidth(line));
            RefuseSize(widest + 2 * border, total + 2 * border, capped && !measurable);
        }
        if (widest > 0 && total > 0) {
            CheckOutputPixels(widest + 2 * border, total + 2 * border, pixelLimit, extents.size() + 1 == lines.size());
        }
        extents.push_back(extent);
    }
    return extents;
}

// How far the ink reaches past each side of an image laid out by the advances.
struct Overflow {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Overflow InkOverflow(const TextPlacement& placement, const std::vector<TextRenderer::LineExtent>& extents) {
    Overflow overflow;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const Rect& ink = extents[i].Ink;
        const PlacedLine& line = placement.Lines[i];
        if (!line.Left || ink.Width() <= 0 || ink.Height() <= 0) continue;
        overflow.left = std::max(overflow.left, -(*line.Left + ink.Left));
        overflow.right = std::max(overflow.right, *line.Left + ink.Right - placement.Width);
        overflow.top = std::max(overflow.top, -(line.Top + ink.Top));
        overflow.bottom = std::max(overflow.bottom, line.Top + ink.Bottom - placement.Height);
    }
    return overflow;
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

std::size_t CountTextCharacters(JobState& job) {
    std::size_t count = 0;
    if (job.Layout.WrapWidth <= 0 && job.Layout.BoxWidth <= 0) {
        for (const std::string& line : job.TextLines) count += GraphemeClusterEnds(line).size();
        return count;
    }
    for (const PlacedLine& line : PlaceTextLines(job).Lines) count += GraphemeClusterEnds(line.Text).size();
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
    renderer.SetDecoration(DrawnDecoration(job));
    if (job.Layout.BoxWidth > 0 && job.Layout.BoxHeight > 0) return FitTextToBox(job);
    renderer.SetFont(job.TextFont);
    // A negative border would crop the text; it counts as no border.
    const int border = std::max(0, job.BorderWidth);

    TextPlacement placement;
    placement.TextFont = job.TextFont;
    std::vector<std::string> lines = DisplayLines(job, renderer, job.Layout.WrapWidth);
    const LinePitch pitch = PitchOf(lines, renderer, job.Layout.LineSpacing);
    std::int64_t widest = 0;
    const std::vector<TextRenderer::LineExtent> extents = MeasureLines(job, renderer, lines, pitch, border, job.OutputPixelLimit.Value(), widest);
    const std::int64_t total = pitch.Block(lines.size());
    if (widest > 0 && total > 0) {
        placement.Width = static_cast<int>(widest + 2 * border);
        placement.Height = static_cast<int>(total + 2 * border);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        placement.Lines.push_back(PlacedLine{std::move(lines[i]),
                                             LineLeft(job.Justification, border, static_cast<int>(widest), extents[i].Advance),
                                             static_cast<int>(i) * pitch.Step + border});
    }
    // Ink that reaches past the border (an italic overhang, a swash, an outline, a shadow) widens
    // the image rather than being cut.
    const Overflow overflow = InkOverflow(placement, extents);
    if (placement.Width > 0 && (overflow.left | overflow.top | overflow.right | overflow.bottom) != 0) {
        const std::int64_t width = std::int64_t{placement.Width} + overflow.left + overflow.right;
        const std::int64_t height = std::int64_t{placement.Height} + overflow.top + overflow.bottom;
        if (width > MaxImageSide || height > MaxImageSide) RefuseSize(width, height, false);
        CheckOutputPixels(width, height, job.OutputPixelLimit.Value(), true);
        placement.Width = static_cast<int>(width);
        placement.Height = static_cast<int>(height);
        for (PlacedLine& line : placement.Lines) {
            if (line.Left) *line.Left += overflow.left;
            line.Top += overflow.top;
        }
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
        const std::string shown = ShownPart(line.Text, budget);
        if (line.Left && (shownCharacters == AllCharacters || !shown.empty())) {
            renderer.TextOut(*job.WorkBitmap, *line.Left, line.Top, shown, TextCanvasColour(job));
        }
        job.ReportProgress(i, count - 1);
    }
    if (shownCharacters == AllCharacters) {
        ReportMissingCharacters(job, renderer.MissingCharacters());
        if (!placement.Cut.empty()) job.ReportWarning(engmsg::TextCutToFit + placement.Cut);
    }
}

std::uint32_t TextCanvasColour(const JobState& job) {
    // Wrapped, fitted and spaced lines are placed by their ink, which may reach into the cells of
    // the lines beside them: painting a cell would wipe it. The canvas is painted already.
    const TextLayoutSettings& layout = job.Layout;
    if (layout.WrapWidth > 0 || layout.BoxWidth > 0 || layout.LineSpacing != 1.0) return TextRenderer::KeepCell;
    if (job.Decoration.OutlineWidth > 0 || job.Decoration.Shadow) return TextRenderer::KeepCell;
    return CanvasColour(job.BackColour);
}

}  // namespace quillon
