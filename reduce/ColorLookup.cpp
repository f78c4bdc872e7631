#include "reduce/ColorLookup.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

TFastColorLookup::TFastColorLookup(const Palette* palette) : QuickTable(new std::uint16_t[32768]) {
    EntryCount = palette ? static_cast<std::int32_t>(palette->GetEntries(0, PaletteCopy.size(), PaletteCopy.data())) : 0;
    std::fill_n(QuickTable.get(), 32768, NoAnswer);
    // The first entry with a given key keeps the slot.
    for (std::int32_t i = 0; i < EntryCount; ++i) {
        std::uint16_t& slot = QuickTable[Key(PaletteCopy[i].Red, PaletteCopy[i].Green, PaletteCopy[i].Blue)];
        if (slot == NoAnswer) slot = static_cast<std::uint16_t>(i);
    }
}

std::uint8_t TFastColorLookup::Search(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    int best = 0;
    int bestDistance = 0x30000;
    for (int i = 0; i < EntryCount; ++i) {
        const PaletteEntry& e = PaletteCopy[i];
        const int distance = std::abs(e.Red - red) + std::abs(e.Green - green) + std::abs(e.Blue - blue);
        if (distance < bestDistance) {  // strictly: the lower index keeps a tie
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t TFastColorLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                        std::uint8_t& outGreen, std::uint8_t& outBlue) {
    std::uint16_t& slot = QuickTable[Key(red, green, blue)];
    if (slot == NoAnswer) slot = Search(red, green, blue);
    const PaletteEntry& e = PaletteCopy[slot];
    outRed = e.Red;
    outGreen = e.Green;
    outBlue = e.Blue;
    return static_cast<std::uint8_t>(slot);
}

TNetscapeColorLookup::TNetscapeColorLookup(const Palette*) { EntryCount = 216; }

std::uint8_t TNetscapeColorLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                            std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const int r = (red + 3) / 51, g = (green + 3) / 51, b = (blue + 3) / 51;
    outRed = static_cast<std::uint8_t>(51 * r);
    outGreen = static_cast<std::uint8_t>(51 * g);
    outBlue = static_cast<std::uint8_t>(51 * b);
    return static_cast<std::uint8_t>(36 * r + 6 * g + b);
}

TGrayScaleLookup::TGrayScaleLookup(const Palette*) { EntryCount = 256; }

std::uint8_t TGrayScaleLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                        std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const auto grey = static_cast<std::uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
    outRed = outGreen = outBlue = grey;
    return grey;
}

TMonochromeLookup::TMonochromeLookup(const Palette*) { EntryCount = 2; }

std::uint8_t TMonochromeLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                         std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const bool white = 77 * red + 150 * green + 29 * blue > 127 * 256;
    outRed = outGreen = outBlue = white ? 255 : 0;
    return white ? 1 : 0;
}

}  // namespace quillon
