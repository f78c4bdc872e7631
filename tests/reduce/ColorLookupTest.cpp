#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "reduce/ColorLookup.h"
#include "reduce/DitherEngine.h"
#include "reduce/FixedPalettes.h"

namespace quillon {
namespace {

struct Mapped {
    int index;
    int red, green, blue;
    bool operator==(const Mapped&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mapped& m) {
    return os << m.index << " (" << m.red << "," << m.green << "," << m.blue << ")";
}

Mapped Map(TColorLookup& search, int r, int g, int b) {
    std::uint8_t outRed = 1, outGreen = 1, outBlue = 1;
    const int index = search.MapColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b), outRed, outGreen, outBlue);
    return {index, outRed, outGreen, outBlue};
}

TEST(FixedPalettes, HoldTheirEntriesInIndexOrder) {
    const PaletteHandle gray4 = MakeWindowsGrayPalette();
    ASSERT_EQ(gray4->Count(), 4u);
    EXPECT_EQ(gray4->Entry(1), (PaletteEntry{128, 128, 128, PaletteNoCollapse}));
    EXPECT_EQ(gray4->Entry(2), (PaletteEntry{192, 192, 192, PaletteNoCollapse}));
    const PaletteHandle mono = MakeMonochromePalette();
    ASSERT_EQ(mono->Count(), 2u);
    EXPECT_EQ(mono->Entry(1), (PaletteEntry{255, 255, 255, PaletteNoCollapse}));
    const PaletteHandle grey = MakeGrayPalette();
    ASSERT_EQ(grey->Count(), 256u);
    EXPECT_EQ(grey->Entry(77), (PaletteEntry{77, 77, 77, PaletteNoCollapse}));
    const PaletteHandle web = MakeWebPalette();
    ASSERT_EQ(web->Count(), 216u);
    EXPECT_EQ(web->Entry(1), (PaletteEntry{0, 0, 51, 0}));
    EXPECT_EQ(web->Entry(6), (PaletteEntry{0, 51, 0, 0}));
    EXPECT_EQ(web->Entry(36), (PaletteEntry{51, 0, 0, 0}));
    EXPECT_EQ(web->Entry(215), (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(MakeDefaultPalette()->Count(), 20u);
    EXPECT_EQ(MakeHalftonePalette()->Count(), 256u);
}

TEST(ArithmeticLookups, AnswerAtTheirBoundaries) {
    TNetscapeColorLookup web;
    TGrayScaleLookup grey;
    TMonochromeLookup mono;
    EXPECT_EQ(web.EntryCount, 216);
    EXPECT_EQ(grey.EntryCount, 256);
    EXPECT_EQ(mono.EntryCount, 2);
    struct Case {
        TColorLookup* search;
        int r, g, b;
        Mapped expected;
    };
    const std::vector<Case> cases = {
        {&web, 47, 48, 255, {11, 0, 51, 255}},   // levels 0, 1, 5
        {&web, 25, 26, 0, {0, 0, 0, 0}},         // 26 is nearer to 51 but below the boundary 48
        {&web, 98, 99, 149, {36 * 1 + 6 * 2 + 2, 51, 102, 102}},
        {&web, 150, 200, 201, {36 * 3 + 6 * 3 + 4, 153, 153, 204}},
        {&web, 251, 252, 255, {36 * 4 + 6 * 5 + 5, 204, 255, 255}},
        {&grey, 255, 255, 255, {255, 255, 255, 255}},
        {&grey, 255, 0, 0, {76, 76, 76, 76}},
        {&grey, 0, 0, 255, {28, 28, 28, 28}},
        {&mono, 127, 127, 127, {0, 0, 0, 0}},  // weighted sum exactly 32512: not above
        {&mono, 128, 127, 127, {1, 255, 255, 255}},
        {&mono, 0, 255, 0, {1, 255, 255, 255}},  // 150 x 255 = 38250
        {&mono, 255, 0, 255, {0, 0, 0, 0}},      // 106 x 255 = 27030
    };
    for (const Case& c : cases) EXPECT_EQ(Map(*c.search, c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST(FastColorLookup, SeedsEachKeyWithTheFirstEntryThatHasIt) {
    // (7,0,0) shares the key of entry 0 although entry 1 is nearer.
    const Palette twoReds({{0, 0, 0, 0}, {8, 0, 0, 0}});
    TFastColorLookup search(&twoReds);
    EXPECT_EQ(search.EntryCount, 2);
    EXPECT_EQ(Map(search, 7, 0, 0), (Mapped{0, 0, 0, 0}));
    EXPECT_EQ(Map(search, 9, 0, 0), (Mapped{1, 8, 0, 0}));

    // Equal entries: the lower index, both when seeded and when searched.
    const Palette twins({{0, 0, 0, 0}, {100, 100, 100, 0}, {100, 100, 100, 0}});
    TFastColorLookup twinSearch(&twins);
    EXPECT_EQ(Map(twinSearch, 100, 100, 100).index, 1);
    EXPECT_EQ(Map(twinSearch, 120, 120, 120).index, 1);

    // The grey palette of "WindowsGray": a clear winner, then a tie that goes to the lower index.
    const PaletteHandle gray4 = MakeWindowsGrayPalette();
    TFastColorLookup graySearch(gray4.get());
    EXPECT_EQ(Map(graySearch, 100, 100, 100), (Mapped{1, 128, 128, 128}));  // 84 against 300
    EXPECT_EQ(Map(graySearch, 64, 64, 64), (Mapped{0, 0, 0, 0}));           // 192 against 192

    TFastColorLookup none(nullptr);
    EXPECT_EQ(none.EntryCount, 0);
}

TEST(FastColorLookup, BlueAloneCanDecide) {
    // Red and green are equal in both entries and in the colour asked: only blue tells them apart.
    // Neither entry shares the colour's key, so the answer comes from the search.
    const Palette twoBlues({{100, 100, 0, 0}, {100, 100, 200, 0}});
    TFastColorLookup search(&twoBlues);
    EXPECT_EQ(Map(search, 100, 100, 180), (Mapped{1, 100, 100, 200}));  // 20 against 180
    EXPECT_EQ(Map(search, 100, 100, 60), (Mapped{0, 100, 100, 0}));     // 60 against 140
}

TEST(FastColorLookup, FirstColourOfAKeyFixesTheAnswerForItsNeighbours) {
    // (15,0,0) shares key 1 with the entry (8,0,0), so it gets that entry although (16,0,0) is nearer.
    const Palette palette({{0, 0, 0, 0}, {16, 0, 0, 0}, {8, 0, 0, 0}});
    TFastColorLookup seeded(&palette);
    EXPECT_EQ(Map(seeded, 15, 0, 0).index, 2);

    // An unseeded key takes the answer of the first colour that needs it: the mapping order
    // is part of the result.
    const Palette far({{0, 0, 0, 0}, {60, 0, 0, 0}});
    TFastColorLookup first31(&far), first24(&far);
    EXPECT_EQ(Map(first31, 31, 0, 0).index, 1);  // 31 against 29
    EXPECT_EQ(Map(first31, 24, 0, 0).index, 1);  // same key: the stored answer, though entry 0 is nearer
    EXPECT_EQ(Map(first24, 24, 0, 0).index, 0);  // a fresh search: 24 against 36
    EXPECT_EQ(Map(first24, 31, 0, 0).index, 0);
}

TEST(FastColorLookup, APaletteColourAlwaysComesOutAsItself) {
    // Crowded keys: white and its neighbours, lime and its neighbours, a doubled entry. A
    // neighbour mapped first fills the key's slot; the palette colour itself must still win.
    const Palette palette({{255, 252, 252, 0},
                           {0, 248, 0, 0},
                           {77, 77, 77, 0},
                           {255, 255, 255, 0},
                           {0, 255, 0, 0},
                           {76, 76, 76, 0},
                           {255, 255, 255, 0},
                           {10, 20, 30, 0}});
    TFastColorLookup search(&palette);
    // Neighbours first, so that the quick table is filled before the exact colours come.
    EXPECT_EQ(Map(search, 254, 253, 253).index, 0);
    EXPECT_EQ(Map(search, 1, 250, 1).index, 1);
    // Each entry's colour: the lowest index that holds it, found by brute force.
    for (std::size_t i = 0; i < palette.Count(); ++i) {
        const PaletteEntry& e = palette.Entry(i);
        std::size_t lowest = 0;
        while (!(palette.Entry(lowest).Red == e.Red && palette.Entry(lowest).Green == e.Green &&
                 palette.Entry(lowest).Blue == e.Blue))
            ++lowest;
        EXPECT_EQ(Map(search, e.Red, e.Green, e.Blue), (Mapped{static_cast<int>(lowest), e.Red, e.Green, e.Blue}))
            << "entry " << i;
    }
    // A colour that is no entry keeps the answer its key was given.
    EXPECT_EQ(Map(search, 254, 254, 254).index, 0);
}

TEST(DitherEngine, WalksRowsInSerpentineOrder) {
    TGrayScaleLookup grey;
    TDitherEngine engine(2, grey);
    std::vector<int> columns;
    std::uint8_t r, g, b;
    for (int row = 0; row < 3; ++row) {
        while (engine.Column >= 0 && engine.Column < engine.RowWidth) {
            columns.push_back(engine.Column);
            engine.MapPixel(10, 10, 10, r, g, b);
        }
        engine.AdvanceRow();
    }
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 1, 0, 0, 1}));
    // Row 3 runs right to left; skipping moves the column only.
    EXPECT_EQ(engine.Column, 1);
    engine.SkipPixel();
    EXPECT_EQ(engine.Column, 0);
    EXPECT_EQ(engine.Step, -1);
}

TEST(FloydSteinbergDitherer, SpreadsTheErrorInSixteenths) {
    TNetscapeColorLookup web;
    TFloydSteinbergDitherer engine(3, web);
    std::uint8_t r, g, b;
    EXPECT_EQ(engine.MapPixel(128, 128, 128, r, g, b), 36 * 2 + 6 * 2 + 2);
    EXPECT_EQ(r, 102);
    for (const auto& c : engine.Channels) {
        EXPECT_EQ(c.ErrorRow[0], 3 * 26);
        EXPECT_EQ(c.BelowBehind, 5 * 26);
        EXPECT_EQ(c.Below, 26);
        EXPECT_EQ(c.Ahead, 7 * 26);
        EXPECT_EQ(c.SlotPos, 1);
    }
    // The second pixel gets (7 x 26 + 8) div 16 = 11: 139, still level 2.
    engine.MapPixel(128, 128, 128, r, g, b);
    EXPECT_EQ(r, 102);
    EXPECT_EQ(engine.Channels[0].Below, 37);  // 139 - 102
    EXPECT_EQ(engine.Channels[0].ErrorRow[1], 5 * 26 + 3 * 37);
}

TEST(FloydSteinbergDitherer, AnExactChannelLeavesItsSlotAlone) {
    TNetscapeColorLookup web;
    TFloydSteinbergDitherer engine(2, web);
    std::uint8_t r, g, b;
    // Row 0: (10, 51, 0) twice; red errs, green and blue are exact.
    engine.MapPixel(10, 51, 0, r, g, b);
    engine.MapPixel(10, 51, 0, r, g, b);
    engine.AdvanceRow();
    const std::int32_t redSlot = engine.Channels[0].ErrorRow[3];
    EXPECT_EQ(engine.Channels[0].SlotPos, 3);  // right to left starts at RowWidth + 1
    engine.SetErrorSlot(1, 3, 1234);           // what a previous row left for green
    // Row 1, pixel x = 1 uses slot 3. Green 51 corrected by (1234 + 8) div 16 = 77 gives 128,
    // which errs; blue 0 stays exact and keeps its slot.
    engine.SetErrorSlot(2, 3, 4);  // (4 + 8) div 16 = 0: blue stays 0
    engine.MapPixel(10, 51, 0, r, g, b);
    EXPECT_EQ(engine.Channels[2].ErrorRow[3], 4);
    EXPECT_EQ(engine.Channels[2].Ahead, 0);
    EXPECT_NE(engine.Channels[1].ErrorRow[3], 1234);
    EXPECT_NE(engine.Channels[0].ErrorRow[3], redSlot);
    EXPECT_EQ(engine.Channels[0].SlotPos, 2);
}

// A row mapped whole gives what the same pixels give one by one, through the web palette's
// search (which the row works out from tables) and through any other, with skipped columns among
// them; and also from a state the web palette's own errors cannot reach, set from outside.
TEST(FloydSteinbergDitherer, MapRowEqualsMapPixelOneByOne) {
    constexpr int Width = 13, Height = 6;
    std::uint32_t random = 5;
    const auto next = [&random] { return random = random * 1103515245u + 12345u; };
    TFloydSteinbergDitherer::IndexColours colours{};
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<std::uint8_t>(next() >> 24), static_cast<std::uint8_t>(next() >> 24),
                      static_cast<std::uint8_t>(next() >> 24), i % 7 == 3};
    // Runs of the darkest and brightest colours drive the corrections to their ends, where they clamp.
    colours[250] = {0, 0, 0, false};
    colours[251] = {255, 255, 255, false};
    colours[252] = {47, 50, 251, false};
    std::vector<std::uint8_t> indices;
    for (int i = 0; i < Width * Height; ++i)
        indices.push_back(i / Width == 2 ? 250 + (i % 3) : i / Width == 4 ? 251 : static_cast<std::uint8_t>(next() >> 24));
    TNetscapeColorLookup web;
    TGrayScaleLookup grey;
    for (const int outsideSlot : {0, 1234, -700}) {
        SCOPED_TRACE(outsideSlot);
        for (TColorLookup* search : std::vector<TColorLookup*>{&web, &grey}) {
            TFloydSteinbergDitherer byRow(Width, *search), byPixel(Width, *search);
            byRow.SetIndexColours(colours);
            byRow.SetErrorSlot(1, 5, outsideSlot);
            byPixel.SetErrorSlot(1, 5, outsideSlot);
            std::vector<std::uint8_t> rowOut = indices, pixelOut = indices;
            std::uint8_t r, g, b;
            for (int y = 0; y < Height; ++y) {
                const std::uint8_t* row = &indices[Width * y];
                byRow.MapRow(&rowOut[Width * y]);
                for (int x = byPixel.Column; x >= 0 && x < Width; x = byPixel.Column) {
                    const auto& colour = colours[row[x]];
                    if (colour.Skip) {
                        byPixel.SkipPixel();
                    } else {
                        pixelOut[Width * y + x] = byPixel.MapPixel(colour.Red, colour.Green, colour.Blue, r, g, b);
                    }
                }
                byPixel.AdvanceRow();
            }
            EXPECT_EQ(rowOut, pixelOut) << search->EntryCount;
            for (int c = 0; c < 3; ++c) {
                for (int slot = 0; slot < Width + 2; ++slot)
                    EXPECT_EQ(byRow.Channels[c].ErrorRow[slot], byPixel.Channels[c].ErrorRow[slot]) << c << ' ' << slot;
                EXPECT_EQ(byRow.Channels[c].Ahead, byPixel.Channels[c].Ahead);
                EXPECT_EQ(byRow.Channels[c].SlotPos, byPixel.Channels[c].SlotPos);
            }
            EXPECT_EQ(byRow.Column, byPixel.Column);
        }
    }
}

}  // namespace
}  // namespace quillon
