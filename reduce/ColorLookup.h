#pragma once
// Nearest-colour searches: each maps a true colour to an entry of one palette and reports that
// entry's colour. TFastColorLookup searches any palette and remembers its answers per 15-bit key;
// the other three answer by arithmetic for the palette they stand for.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/Palette.h"

namespace quillon {

class TColorLookup {
public:
    TColorLookup() = default;
    TColorLookup(const TColorLookup&) = delete;
    TColorLookup& operator=(const TColorLookup&) = delete;
    virtual ~TColorLookup() = default;

    // Index of the entry chosen for (red, green, blue); its colour goes to the out values.
    virtual std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                  std::uint8_t& outGreen, std::uint8_t& outBlue) = 0;
    // Maps a row of 24-bit pixels (blue, green, red) into indices, as MapColor would one by one,
    // from the left end or, without leftToRight, from the right end.
    virtual void MapRow(const std::uint8_t* pixels, std::uint8_t* indices, int width, bool leftToRight);

    // Entries the search can answer with; 0 means it cannot map anything.
    std::int32_t EntryCount = 0;
};

class TFastColorLookup final : public TColorLookup {
public:
    // Reads up to 256 entries of the palette (none for a null palette).
    explicit TFastColorLookup(const Palette* palette);
    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override;
    // A colour's answer never changes once given, so runs of a colour and colours met before are
    // answered from a small cache of whole colours.
    void MapRow(const std::uint8_t* pixels, std::uint8_t* indices, int width, bool leftToRight) override;

    // Whether the colour's answer is whatever the first colour of its key met was nearest to:
    // true for a key that holds no entry.
    bool RemembersFirstAnswer(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        return !paletteKeys_.test(Key(red, green, blue));
    }
    // The entry nearest to the colour, the lower index on a tie.
    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const { return Search(red, green, blue); }

    static constexpr std::uint16_t NoAnswer = 0xFFFF;
    // Bits 0-4 red >> 3, bits 5-9 green >> 3, bits 10-14 blue >> 3.
    static std::uint16_t Key(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return static_cast<std::uint16_t>((red >> 3) | ((green >> 3) << 5) | ((blue >> 3) << 10));
    }

    std::array<PaletteEntry, 256> PaletteCopy{};
    std::unique_ptr<std::uint16_t[]> QuickTable;  // 32768 slots

private:
    struct ExactColor {
        std::uint32_t Rgb;  // red << 16 | green << 8 | blue
        std::uint8_t Index;
    };
    std::uint8_t Search(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    int FindExact(std::uint16_t key, std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    // A colour that is itself a palette entry must come out as that entry (its lowest index),
    // not as whichever entry first answered for its 15-bit key. Only keys that hold a palette
    // colour need the exact check.
    std::bitset<32768> paletteKeys_;
    std::vector<ExactColor> exactColors_;

    // Answers given, by whole colour (colour + 1, 0 for none), direct-mapped.
    static constexpr std::size_t AnswerSlots = 4096;
    std::unique_ptr<std::uint32_t[]> answerColours_;
    std::unique_ptr<std::uint8_t[]> answers_;
    template <int Step>
    void MapRowInDirection(const std::uint8_t* pixels, std::uint8_t* indices, int width);
};

// The web palette's level of every channel value, (value + 3) div 51, times scale.
constexpr std::array<std::uint8_t, 256> WebLevelTable(int scale) {
    std::array<std::uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) table[value] = static_cast<std::uint8_t>((value + 3) / 51 * scale);
    return table;
}

// The 216-colour web palette: each channel goes to level (value + 3) div 51.
class TNetscapeColorLookup final : public TColorLookup {
public:
    explicit TNetscapeColorLookup(const Palette* palette = nullptr);
    // The levels come from tables. Rows that error diffusion maps whole have steps of their own,
    // worked out from the same levels (reduce/WebDitherSteps.h).
    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override {
        outRed = LevelValues[red];
        outGreen = LevelValues[green];
        outBlue = LevelValues[blue];
        return static_cast<std::uint8_t>(36 * Levels[red] + 6 * Levels[green] + Levels[blue]);
    }

private:
    static constexpr std::array<std::uint8_t, 256> Levels = WebLevelTable(1);        // 0 to 5
    static constexpr std::array<std::uint8_t, 256> LevelValues = WebLevelTable(51);  // 0, 51, ... 255
};

// The 256 greys: (77 red + 150 green + 29 blue) >> 8.
class TGrayScaleLookup final : public TColorLookup {
public:
    explicit TGrayScaleLookup(const Palette* palette = nullptr);
    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override;
};

// Black and white: white when 77 red + 150 green + 29 blue exceeds 127 x 256.
class TMonochromeLookup final : public TColorLookup {
public:
    explicit TMonochromeLookup(const Palette* palette = nullptr);
    std::uint8_t MapColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                          std::uint8_t& outGreen, std::uint8_t& outBlue) override;
};

}  // namespace quillon
