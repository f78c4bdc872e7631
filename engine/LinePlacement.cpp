/*
 * Turns a job's text into display lines and works out the rows and columns they take, reading the
 * job without changing it. The pitch from PitchOf is what BlockRows uses to place each line's ink.
 */
#include "engine/LinePlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/TextWrap.h"

namespace quillon {

std::vector<std::string> DisplayLines(const JobState& job, TextRenderer& renderer, int wrapWidth) {
    std::vector<std::string> lines;
    for (const std::string& line : job.TextLines) {
        if (wrapWidth <= 0) {
            lines.push_back(line);
            continue;
        }
        // Checked before each line is wrapped, so a cancelled or over-time job stops partway
        // through a long text.
        job.StopIfCancelled();
        for (std::string& part : WrapLine(renderer, line, wrapWidth)) lines.push_back(std::move(part));
    }
    return lines;
}

LinePitch PitchOf(const std::vector<std::string>& lines, const TextRenderer& renderer, double spacing) {
    const bool anyText = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    const int cell = anyText ? renderer.TextHeight() : 0;
    // Halves round away from zero: a cell of 15 at spacing 1.5 gives a step of 23.
    return LinePitch{cell, spacing == 1.0 ? cell : static_cast<int>(std::lround(spacing * cell))};
}

std::pair<std::int64_t, std::int64_t> BlockRows(const LinePitch& pitch, const std::vector<Rect>& inks, std::size_t n) {
    // Starting from the cells means ink can only widen the range; inks must hold at least n boxes.
    std::int64_t top = 0, bottom = pitch.Block(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (inks[i].Height() <= 0) continue;
        top = std::min<std::int64_t>(top, static_cast<std::int64_t>(i) * pitch.Step + inks[i].Top);
        bottom = std::max<std::int64_t>(bottom, static_cast<std::int64_t>(i) * pitch.Step + inks[i].Bottom);
    }
    return {top, bottom};
}

TextDecoration DrawnDecoration(const JobState& job) {
    TextDecoration decoration = job.Decoration;
    if (decoration.Edges == EdgeMode::Matte && !job.Transparent) decoration.Edges = EdgeMode::Blend;
    // The mask turns MakeGif's 0x1000000 into 0, black.
    decoration.MatteKey = job.BackColour & 0xFFFFFF;
    return decoration;
}

std::optional<int> LineLeft(std::uint8_t justification, int left, int widest, int width) {
    switch (justification) {
        case JustifyLeft: return left;
        case JustifyRight: return left + (widest - width);
        // Widest 10 and width 5 give 5 - 2 = 3, where halving the difference would give 2.
        case JustifyCentre: return left + (widest / 2 - width / 2);  // each half truncated on its own
        default: return std::nullopt;
    }
}

}  // namespace quillon
