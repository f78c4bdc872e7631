#pragma once
// The smoothed edges of text drawn over the background colour, blended again over a background
// picture: the picture takes the place of the background colour, and a pixel part glyph, part
// background takes the glyph's part over the picture rather than over that colour.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/JobState.h"

namespace quillon {

// The colours the job's text is drawn in: the text's, and its outline's and shadow's when it
// has them.
std::vector<std::uint32_t> TextInkColours(const JobState& job);

// When pixel is exactly one of the ink colours blended over key with a coverage between 1 and
// 254 (as the renderer blends), that ink blended with the same coverage over picture; otherwise none.
std::optional<std::uint32_t> ReblendedEdge(std::uint32_t pixel, std::uint32_t key, const std::vector<std::uint32_t>& inks,
                                           std::uint32_t picture);

}  // namespace quillon
