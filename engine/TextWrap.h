#pragma once
// Breaking a line of text into lines no wider than a width, at Unicode's line-break
// opportunities, as the renderer measures them.

#include <string>
#include <vector>

#include "platform/text/TextRenderer.h"

namespace quillon {

// The line cut into lines of at most width pixels in the renderer's current font (their advance
// and their ink, TextRenderer::InkBox): each ends at
// the last break opportunity that fits (its trailing blanks dropped), a piece between two
// opportunities that is wider alone is cut between grapheme clusters (at least one cluster a
// line), and the line's own mandatory breaks (a line separator inside it) are kept. An empty line
// stays one empty line.
std::vector<std::string> WrapLine(TextRenderer& renderer, const std::string& line, int width);

}  // namespace quillon
