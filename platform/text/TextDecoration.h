#pragma once
// What is drawn with the glyphs besides their own colour: an outline around them, a shadow of
// glyphs and outline, and how their smoothed edges meet what lies under them.

#include <cstdint>

namespace quillon {

enum class EdgeMode {
    Blend,  // smoothed edges blended with the pixels under them
    Matte,  // blended with MatteColour where the pixel under them has the colour MatteKey
    Hard,   // no partial pixels: a pixel at least half covered takes the colour, any other none
};

struct TextDecoration {
    int OutlineWidth = 0;  // pixels outside the glyphs; 0 for none
    std::uint32_t OutlineColour = 0;
    bool Shadow = false;
    int ShadowX = 0, ShadowY = 0;  // pixels right and down
    std::uint32_t ShadowColour = 0;
    EdgeMode Edges = EdgeMode::Blend;
    std::uint32_t MatteColour = 0;
    std::uint32_t MatteKey = 0;
    bool operator==(const TextDecoration&) const = default;
};

}  // namespace quillon
