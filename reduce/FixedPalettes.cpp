/*
 * Builds palettes that depend on no picture: two are taken from the platform as they are, the grey
 * ones turn a run of levels into entries with equal channels, and the web one is computed as a
 * cube of six levels per channel.
 */
#include "reduce/FixedPalettes.h"

#include <array>
#include <cstdint>

#include "platform/image/SystemPalettes.h"

namespace quillon {

namespace {

constexpr std::array<std::uint8_t, 4> WindowsGrayLevels = {0, 128, 192, 255};
constexpr std::array<std::uint8_t, 2> MonochromeLevels = {0, 255};

PaletteEntry Grey(std::uint8_t level) { return PaletteEntry{level, level, level, PaletteNoCollapse}; }

template <std::size_t N>
PaletteHandle GreyPalette(const std::array<std::uint8_t, N>& levels) {
    std::vector<PaletteEntry> entries;
    for (std::uint8_t level : levels) entries.push_back(Grey(level));
    return std::make_unique<Palette>(std::move(entries));
}

}  // namespace

PaletteHandle MakeDefaultPalette() { return MakeSystemDefaultPalette(); }

// Without a screen of our own the "screen" is a true-colour one, whose halftone palette the
// platform supplies; there is no context to fail on.
PaletteHandle MakeHalftonePalette() { return MakeSystemHalftonePalette(); }

PaletteHandle MakeWindowsGrayPalette() { return GreyPalette(WindowsGrayLevels); }

PaletteHandle MakeMonochromePalette() { return GreyPalette(MonochromeLevels); }

PaletteHandle MakeGrayPalette() {
    std::vector<PaletteEntry> entries;
    entries.reserve(256);
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int i = 0; i < 256; ++i) entries.push_back(Grey(static_cast<std::uint8_t>(i)));
    return std::make_unique<Palette>(std::move(entries));
}

PaletteHandle MakeWebPalette() {
    std::vector<PaletteEntry> entries;
    entries.reserve(216);
    // Blue runs fastest and red slowest, which fixes the entry numbers: (255, 51, 0) has r = 5, g
    // = 1, b = 0 and lands at 186.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back(PaletteEntry{static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                                               static_cast<std::uint8_t>(51 * b), 0});
    return std::make_unique<Palette>(std::move(entries));
}

}  // namespace quillon
