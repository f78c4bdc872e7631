#pragma once
// A line cut into runs that HarfBuzz shapes one at a time (one face, one script, one embedding
// level each), in the order they appear on the page.

#include <fribidi.h>
#include <hb.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct TextRun {
    std::size_t start;
    std::size_t length;
    std::size_t face;
    hb_script_t script;
    FriBidiLevel level;
};

// The face for text[at], given the face of the character before it.
using FaceChooser = std::function<std::size_t(const std::u32string& text, std::size_t at, std::optional<std::size_t> previous)>;

// The line's runs in display order (left to right on the page).
std::vector<TextRun> ItemiseRuns(const std::u32string& text, const FaceChooser& faceFor);

}  // namespace quillon
