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
        job.StopIfCancelled();
        for (std::string& part : WrapLine(renderer, line, wrapWidth)) lines.push_back(std::move(part));
    }
    return lines;
}

LinePitch PitchOf(const std::vector<std::string>& lines, const TextRenderer& renderer, double spacing) {
    const bool anyText = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    const int cell = anyText ? renderer.TextHeight() : 0;
    return LinePitch{cell, spacing == 1.0 ? cell : static_cast<int>(std::lround(spacing * cell))};
}

std::optional<int> LineLeft(std::uint8_t justification, int left, int widest, int width) {
    switch (justification) {
        case JustifyLeft: return left;
        case JustifyRight: return left + (widest - width);
        case JustifyCentre: return left + (widest / 2 - width / 2);  // each half truncated on its own
        default: return std::nullopt;
    }
}

}  // namespace quillon
