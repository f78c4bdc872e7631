#pragma once
// What the still layout and the fitting to a box share: the lines as drawn, their spacing and
// where a justified line starts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/JobState.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

// The lines as drawn in the renderer's font: the job's own, or each of them wrapped to the width
// when it is above 0.
std::vector<std::string> DisplayLines(const JobState& job, TextRenderer& renderer, int wrapWidth);

// The height of one line and the distance from one line's top to the next.
struct LinePitch {
    int Cell = 0;
    int Step = 0;
    // The height of n lines from the first's top to the last's bottom.
    std::int64_t Block(std::size_t n) const { return n == 0 ? 0 : static_cast<std::int64_t>(n - 1) * Step + Cell; }
};

// The lines' pitch in the renderer's font with the spacing factor (the step rounded to whole
// pixels). An empty line takes the height of the lines with text; with no text at all there is no
// height to take, and such lines get none (the image then stays without pixels).
LinePitch PitchOf(const std::vector<std::string>& lines, const TextRenderer& renderer, double spacing);

// The rows the first n lines cover, from the first cell's top: their cells and their ink (each
// ink box from its own cell's top-left corner, TextRenderer::InkBox).
std::pair<std::int64_t, std::int64_t> BlockRows(const LinePitch& pitch, const std::vector<Rect>& inks, std::size_t n);

// The job's outline, shadow and edges as the renderer draws them: the matte only on a transparent
// image, where it stands for the background colour under the edges.
TextDecoration DrawnDecoration(const JobState& job);

// Where a line of the width starts in a block of the widest width whose left edge is at left;
// none for an unknown justification code, whose lines are not drawn at all.
std::optional<int> LineLeft(std::uint8_t justification, int left, int widest, int width);

}  // namespace quillon
