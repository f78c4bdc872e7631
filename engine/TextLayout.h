#pragma once
// Lays the job's lines out in its font and draws them into its bitmap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Colours.h"
#include "engine/JobState.h"

namespace quillon {

// The most pixels a GIF image can have in either direction.
inline constexpr int MaxImageSide = 65535;

// Draw every character of the text.
inline constexpr std::size_t AllCharacters = SIZE_MAX;

// The smallest size, in points, a text fitted to a box is drawn at.
inline constexpr int SmallestFittedSize = 6;

// A line as it is drawn: its text (one of the job's lines, or a part of one when the text is
// wrapped), the left end of its cell (none for a justification code that draws no line) and its top.
struct PlacedLine {
    std::string Text;
    std::optional<int> Left;
    int Top = 0;
};

// The image's size (0 x 0 when it has no pixels), the font the lines are drawn in (its size the
// fitted one for a text fitted to a box) and each line's place. Cut names the start of the text
// left out when a fitted text does not fit the box even at the smallest size (empty otherwise).
struct TextPlacement {
    int Width = 0, Height = 0;
    Font TextFont;
    std::vector<PlacedLine> Lines;
    std::string Cut;
};

// Selects the job's font and measures and places its lines as DrawTextLines does, with the same
// refusals, without drawing: wrapped to the wrap width, or fitted to the box at the largest size
// that holds them (the block centred in the box's height, each line justified in its width),
// with the line spacing. The job's renderer has the placement's font afterwards.
TextPlacement PlaceTextLines(JobState& job);
// The colour of the canvas under the text, which each line's cell is painted with
// (TextRenderer::KeepCell, no painting, when the lines overlap).
std::uint32_t TextCanvasColour(const JobState& job);

// Sizes the job's bitmap to the widest line and the sum of the line heights plus the border on
// every side, fills it with the background colour and draws each line at its justified place.
// A negative border counts as 0. An image wider or higher than MaxImageSide, or with more pixels
// than the request's OutputPixelLimit, is refused with a GIFException before anything is drawn;
// a limit that is no number fails with ConvertError here.
// With shownCharacters, only that many characters (grapheme clusters) of the text are drawn,
// counted in line order, each line still at the place the whole line has; the size is the whole
// text's. Characters no face has, and a text cut to fit its box, are reported only when the
// whole text is drawn.
void DrawTextLines(JobState& job, std::size_t shownCharacters = AllCharacters);
// How many characters (grapheme clusters) the job's lines hold together, as they are drawn.
std::size_t CountTextCharacters(JobState& job);
// Floods the white area around pixel (1, 1) of the job's bitmap with the colour.
void FillBackground(JobState& job, ColourValue colour);

}  // namespace quillon
