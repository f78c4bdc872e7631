/*
 * Turns 24-bit colours into palette indices, singly or by rows. For an arbitrary palette a colour
 * is first sought as an exact entry, then by its 15-bit key in QuickTable; a slot still empty is
 * filled by a full search, and that answer then serves the later colours of the key. Answers thus
 * depend on the order in which colours arrive, and so on the row direction. Rows pass through a
 * further cache of whole colours, which leaves the answers unchanged. The grey and monochrome
 * lookups keep no such state and work from weighted channel sums.
 */
#include "reduce/ColorLookup.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

namespace {

std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

}  // namespace

void TColorLookup::MapRow(const std::uint8_t* pixels, std::uint8_t* indices, int width, bool leftToRight) {
    std::uint8_t red, green, blue;
    for (int i = 0; i < width; ++i) {
        // Only the visiting order changes with the direction; each index still lands under its own
        // pixel.
        const int x = leftToRight ? i : width - 1 - i;
        const std::uint8_t* p = pixels + 3 * static_cast<std::ptrdiff_t>(x);
        indices[x] = MapColor(p[2], p[1], p[0], red, green, blue);
    }
}

template <int Step>
void TFastColorLookup::MapRowInDirection(const std::uint8_t* pixels, std::uint8_t* indices, int width) {
    // Allocated by the first row, so a lookup used through MapColor alone does without the 4096
    // slots.
    if (!answerColours_) {
        answerColours_ = std::make_unique<std::uint32_t[]>(AnswerSlots);  // zero: no answers yet
        answers_ = std::make_unique<std::uint8_t[]>(AnswerSlots);
    }
    std::uint8_t red, green, blue;
    std::uint32_t last = 0;  // colour + 1 of the previous pixel
    std::uint8_t lastIndex = 0;
    for (int i = 0; i < width; ++i) {
        const int x = Step == 1 ? i : width - 1 - i;
        const std::uint8_t* p = pixels + 3 * static_cast<std::ptrdiff_t>(x);
        // Adding 1 keeps black apart from the 0 that marks an empty slot or no previous pixel.
        const std::uint32_t key = Rgb(p[2], p[1], p[0]) + 1;
        if (key != last) {
            // The top 12 bits of the 32-bit product give a slot from 0 to 4095, which must match
            // AnswerSlots.
            const std::size_t slot = (key * 0x9E3779B1u) >> 20;
            if (answerColours_[slot] != key) {
                // A colliding colour takes over the slot; the one pushed out gets the same index
                // from MapColor when it returns.
                answerColours_[slot] = key;
                answers_[slot] = MapColor(p[2], p[1], p[0], red, green, blue);
            }
            last = key;
            lastIndex = answers_[slot];
        }
        indices[x] = lastIndex;
    }
}

void TFastColorLookup::MapRow(const std::uint8_t* pixels, std::uint8_t* indices, int width, bool leftToRight) {
    if (leftToRight) MapRowInDirection<1>(pixels, indices, width);
    else MapRowInDirection<-1>(pixels, indices, width);
}

TFastColorLookup::TFastColorLookup(const Palette* palette) : QuickTable(new std::uint16_t[32768]) {
    EntryCount = palette ? static_cast<std::int32_t>(palette->GetEntries(0, PaletteCopy.size(), PaletteCopy.data())) : 0;
    std::fill_n(QuickTable.get(), 32768, NoAnswer);
    // The first entry with a given key keeps the slot.
    for (std::int32_t i = 0; i < EntryCount; ++i) {
        // Because of this prefilling, Search never runs for a key that holds an entry. With
        // (8,0,0) at index 3 as the only entry of its key, (15,7,7) answers 3, even if (16,8,8) is
        // in the palette and closer.
        std::uint16_t& slot = QuickTable[Key(PaletteCopy[i].Red, PaletteCopy[i].Green, PaletteCopy[i].Blue)];
        if (slot == NoAnswer) slot = static_cast<std::uint16_t>(i);
    }
    for (std::int32_t i = 0; i < EntryCount; ++i) {
        const PaletteEntry& e = PaletteCopy[i];
        paletteKeys_.set(Key(e.Red, e.Green, e.Blue));
        exactColors_.push_back({Rgb(e.Red, e.Green, e.Blue), static_cast<std::uint8_t>(i)});
    }
    // Stable, so that of equal colours the lowest index comes first.
    std::stable_sort(exactColors_.begin(), exactColors_.end(),
                     [](const ExactColor& a, const ExactColor& b) { return a.Rgb < b.Rgb; });
}

int TFastColorLookup::FindExact(std::uint16_t key, std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    // A clear bit rules out an exact match without the binary search.
    if (!paletteKeys_.test(key)) return -1;
    const std::uint32_t wanted = Rgb(red, green, blue);
    const auto found = std::lower_bound(exactColors_.begin(), exactColors_.end(), wanted,
                                        [](const ExactColor& e, std::uint32_t rgb) { return e.Rgb < rgb; });
    return found != exactColors_.end() && found->Rgb == wanted ? found->Index : -1;
}

std::uint8_t TFastColorLookup::Search(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    int best = 0;
    // Above the largest possible distance, 3 * 255 = 765, so entry 0 is always taken first; with
    // no entries the result is 0.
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
    const std::uint16_t key = Key(red, green, blue);
    int index = FindExact(key, red, green, blue);
    if (index < 0) {
        std::uint16_t& slot = QuickTable[key];
        if (slot == NoAnswer) slot = Search(red, green, blue);
        index = slot;
    }
    const PaletteEntry& e = PaletteCopy[index];
    outRed = e.Red;
    outGreen = e.Green;
    outBlue = e.Blue;
    return static_cast<std::uint8_t>(index);
}

TNetscapeColorLookup::TNetscapeColorLookup(const Palette*) { EntryCount = 216; }

TGrayScaleLookup::TGrayScaleLookup(const Palette*) { EntryCount = 256; }

std::uint8_t TGrayScaleLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                        std::uint8_t& outGreen, std::uint8_t& outBlue) {
    // The weights add up to 256, so white gives 255 and the byte cannot overflow; pure red gives
    // 77 * 255 >> 8 = 76.
    const auto grey = static_cast<std::uint8_t>((77 * red + 150 * green + 29 * blue) >> 8);
    outRed = outGreen = outBlue = grey;
    return grey;
}

TMonochromeLookup::TMonochromeLookup(const Palette*) { EntryCount = 2; }

std::uint8_t TMonochromeLookup::MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                         std::uint8_t& outGreen, std::uint8_t& outBlue) {
    // The same weights without the shift: grey 127 gives exactly 127 * 256 and stays black, grey
    // 128 turns white.
    const bool white = 77 * red + 150 * green + 29 * blue > 127 * 256;
    outRed = outGreen = outBlue = white ? 255 : 0;
    return white ? 1 : 0;
}

}  // namespace quillon
