/*
 * Checks how a colour map grows, is written and read as a table, converts to and from palettes,
 * and reorders itself by how often pixels use each colour. Tests of storage alone build a map with
 * a null image, while sorting and counting need real pixels, so those tests use a fixture that
 * fills one-row frames in an image. Sorting affects more than the map: the pixels and the
 * transparent index must be renumbered with it, so those tests check both sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gif/ColorMap.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

// Puts the same value in all three colour bytes, so Grey(2) is 0x020202 and a test using it cannot
// depend on byte order.
constexpr TColor Grey(int level) { return static_cast<TColor>(level * 0x010101); }

// A frame whose pixels use each colour index as often as counts says.
class FrameWithUse : public ::testing::Test {
protected:
    // Builds one row holding a run of each index: counts {5, 3} give a width of 8, with pixels 0
    // to 4 set to index 0 and 5 to 7 to index 1. The total must fit in 16 bits, and colors must be
    // empty or have an entry for each count.
    TGIFSubImage& MakeFrame(const std::vector<int>& counts, std::vector<TColor> colors = {}) {
        auto owned = std::make_unique<TGIFSubImage>(&image);
        // Taken before the move below empties the pointer; the frame itself stays where it is on
        // the heap, so the reference remains good while the image keeps it.
        TGIFSubImage& frame = *owned;
        image.AddFrame(std::move(owned));
        int total = 0;
        for (int c : counts) total += c;
        frame.SetBounds(0, 0, static_cast<std::uint16_t>(total), 1);
        int x = 0;
        for (std::size_t index = 0; index < counts.size(); ++index) {
            frame.LocalColorMap.Append(colors.empty() ? Grey(static_cast<int>(index) + 1) : colors[index]);
            for (int n = 0; n < counts[index]; ++n) frame.RowPointer(0)[x++] = static_cast<std::uint8_t>(index);
        }
        return frame;
    }
    TGIFImage image;
};

TEST(ColorMap, GrowsInTheDocumentedSteps) {
    TGIFGlobalColorMap map(nullptr);
    std::vector<int> allocations;
    for (int i = 0; i < 256; ++i) {
        map.Append(Grey(i));
        // Records a size only when it changes, so 256 appends shrink to the nine steps below:
        // doubling up to 64, then adding 32 at a time.
        if (allocations.empty() || allocations.back() != map.AllocatedCount()) allocations.push_back(map.AllocatedCount());
    }
    EXPECT_EQ(allocations, (std::vector<int>{16, 32, 64, 96, 128, 160, 192, 224, 256}));
    try {
        map.Append(0x123456);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ColorTableOverflow);
    }
    // The refused 257th colour must leave the count as it was.
    EXPECT_EQ(map.ColorCount(), 256);
}

TEST(ColorMap, TablesOnDiskArePaddedToAPowerOfTwo) {
    struct Case {
        int colors, depth, entriesWritten;
    };
    // Five colours need 3 bits, so 8 entries or 24 bytes are written and bytes 15 to 23 are
    // padding. A single colour still takes two entries, while an empty map writes nothing.
    for (const Case c : {Case{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 2, 4}, {5, 3, 8}, {129, 8, 256}, {256, 8, 256}}) {
        TGIFGlobalColorMap map(nullptr);
        for (int i = 0; i < c.colors; ++i) map.Append(0x010203 + static_cast<TColor>(i));
        EXPECT_EQ(map.BitDepth(), c.depth) << c.colors;
        MemoryStream out;
        map.WriteTable(out);
        ASSERT_EQ(out.Bytes().size(), static_cast<std::size_t>(c.entriesWritten) * 3) << c.colors;
        if (c.colors > 0) {
            EXPECT_EQ(out.Bytes()[0], 0x03) << "red is written first";
        }
        for (std::size_t i = static_cast<std::size_t>(c.colors) * 3; i < out.Bytes().size(); ++i)
            EXPECT_EQ(out.Bytes()[i], 0) << c.colors << " byte " << i;
    }
}

TEST(ColorMap, ReadTableReplacesTheContentsAndRefusesShortData) {
    TGIFGlobalColorMap map(nullptr);
    map.Append(Grey(9));
    MemoryStream in({1, 2, 3, 4, 5, 6});
    map.ReadTable(in, 2);
    EXPECT_EQ(map.ColorCount(), 2);
    // The second triple 4, 5, 6 is red, green, blue, and red sits in the low byte of the value.
    EXPECT_EQ(map.ColorAt(1), 0x060504u);

    // Two entries need six bytes, so the second one is cut off after its first byte.
    MemoryStream shortData({1, 2, 3, 4});
    try {
        map.ReadTable(shortData, 2);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::PrematureEnd);
    }
}

TEST_F(FrameWithUse, FindColorSearchDirectionFollowsTheSortFlag) {
    // Use counts already in decreasing order, so sorting moves nothing and only sets the flag.
    TGIFSubImage& frame =
        MakeFrame({6, 5, 4, 3, 2, 1}, {Grey(1), Grey(2), Grey(7), Grey(3), Grey(4), Grey(7)});
    TGIFColorMap& map = frame.LocalColorMap;
    // Grey(7) is at both 2 and 5: the unsorted map reports the last match, the sorted one the
    // first.
    EXPECT_EQ(map.FindColor(Grey(7)), 5);
    EXPECT_EQ(map.FindColor(Grey(99)), -1);
    EXPECT_TRUE(map.SortByUse());
    ASSERT_TRUE(map.Sorted());
    // Shows that the duplicate has not moved, so the different answer below comes from the search
    // direction alone.
    ASSERT_EQ(map.ColorAt(5), Grey(7));
    EXPECT_EQ(map.FindColor(Grey(7)), 2);
}

TEST_F(FrameWithUse, EqualCountsAreOrderedByTheQuicksortItself) {
    // Hoare partitioning swaps equal neighbours: with equal use, 0 and 2 trade places.
    TGIFSubImage& frame = MakeFrame({1, 1, 1});
    EXPECT_TRUE(frame.LocalColorMap.SortByUse());
    EXPECT_EQ(frame.LocalColorMap.ColorAt(0), Grey(3));
    EXPECT_EQ(frame.LocalColorMap.ColorAt(1), Grey(2));
    EXPECT_EQ(frame.LocalColorMap.ColorAt(2), Grey(1));
    // This pixel was 0; it follows its colour, Grey(1), to the new position 2.
    EXPECT_EQ(frame.PixelAt(0, 0), 2);
}

TEST(ColorMap, ColorAtOutOfRangeWarnsOrFails) {
    TGIFImage image;
    std::vector<std::string> warnings;
    image.WarningHandler = [&](const Object*, std::uint8_t, const std::string& message) { warnings.push_back(message); };
    TGIFColorMap& map = image.Header.GlobalColorMap;
    try {
        map.ColorAt(0);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ColorTableEmpty);
    }
    for (int i = 0; i < 16; ++i) map.Append(Grey(i + 1));
    // With 16 entries, index 300 falls back to entry 0 instead of throwing.
    EXPECT_EQ(map.ColorAt(300), Grey(1));
    // One warning for each bad lookup: the empty map warns as well as throwing.
    EXPECT_EQ(warnings, (std::vector<std::string>{gifmsg::InvalidColorIndex, gifmsg::InvalidColorIndex}));
}

TEST(ColorMap, RemoveAtClosesTheGap) {
    TGIFGlobalColorMap map(nullptr);
    for (int i = 1; i <= 4; ++i) map.Append(Grey(i));
    map.RemoveAt(1);
    EXPECT_EQ(map.ColorCount(), 3);
    EXPECT_EQ(map.ColorAt(1), Grey(3));
    // Three colours remain, so index 3 is now just past the end.
    EXPECT_THROW(map.RemoveAt(3), GIFException);
    EXPECT_THROW(map.RemoveAt(-1), GIFException);
}

TEST(ColorMap, PalettesAndBitmapColorTablesLoadAndMake) {
    TGIFGlobalColorMap map(nullptr);
    map.LoadFromPalette(nullptr);
    EXPECT_EQ(map.ColorCount(), 0);
    EXPECT_EQ(map.MakePalette(), nullptr);

    Palette palette({{10, 20, 30, 0}, {40, 50, 60, PaletteNoCollapse}});
    map.LoadFromPalette(&palette);
    EXPECT_EQ(map.ColorCount(), 2);
    // 40, 50, 60 are 0x28, 0x32, 0x3C, with blue ending up in the high byte; the entry's flag does
    // not reach the colour.
    EXPECT_EQ(map.ColorAt(1), 0x3C3228u);

    const std::uint8_t table[] = {3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0};  // blue, green, red, reserved
    // The second argument counts four-byte entries, not bytes.
    map.LoadFromColorTable(table, 3);
    EXPECT_EQ(map.ColorAt(0), 0x030201u);
    const auto made = map.MakePalette();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Count(), 3u);
    EXPECT_EQ(made->Entry(2), (PaletteEntry{7, 8, 9, PaletteNoCollapse}));
}

TEST(ColorMap, AssignCopiesContentsAndSortFlag) {
    TGIFGlobalColorMap source(nullptr), copy(nullptr);
    for (int i = 0; i < 20; ++i) source.Append(Grey(i));
    copy.Append(Grey(200));
    copy.Assign(source);
    EXPECT_EQ(copy.ColorCount(), 20);
    // Twenty colours have outgrown the first step of 16, so the larger allocation has to be
    // matched too.
    EXPECT_EQ(copy.AllocatedCount(), source.AllocatedCount());
    EXPECT_EQ(copy.ColorAt(19), Grey(19));
}

TEST_F(FrameWithUse, SortByUseDropsUnusedColoursInQuicksortOrder) {
    TGIFSubImage& frame = MakeFrame({5, 3, 0, 0});
    EXPECT_TRUE(frame.LocalColorMap.SortByUse());
    // The quicksort swaps the two unused entries: old indices 0, 1, 3, 2.
    EXPECT_EQ(frame.LocalColorMap.ColorCount(), 2);
    EXPECT_EQ(frame.LocalColorMap.ColorAt(0), Grey(1));
    EXPECT_EQ(frame.LocalColorMap.ColorAt(1), Grey(2));
    // Grey(4) was old entry 3. Dropping unused colours lowers the count but leaves their bytes in
    // the storage, which is why this reads the raw triples past the count.
    EXPECT_EQ(frame.LocalColorMap.Triples()[2 * 3], 4) << "entry 2 now holds old entry 3";
}

TEST_F(FrameWithUse, SortByUseLeavesAnOrderedMapAlone) {
    TGIFSubImage& frame = MakeFrame({5, 3, 1, 0});
    EXPECT_TRUE(frame.LocalColorMap.SortByUse());
    // The unused last entry survives: these counts strictly decrease, so the sort moves nothing,
    // and the map is only flagged as sorted.
    EXPECT_EQ(frame.LocalColorMap.ColorCount(), 4);
    EXPECT_TRUE(frame.LocalColorMap.Sorted());
}

TEST_F(FrameWithUse, SortByUseRenumbersPixelsAndTheTransparentIndex) {
    std::vector<int> counts(256, 0);
    counts[0] = 100;
    counts[1] = 900;
    TGIFSubImage& frame = MakeFrame(counts);
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetTransparentFlag(true);
    control->SetTransparentIndex(1);
    frame.ExtensionList.Add(std::move(control));

    EXPECT_TRUE(frame.LocalColorMap.SortByUse());
    EXPECT_EQ(frame.LocalColorMap.ColorCount(), 2);
    EXPECT_EQ(frame.LocalColorMap.ColorAt(0), Grey(2));
    EXPECT_EQ(frame.LocalColorMap.ColorAt(1), Grey(1));
    EXPECT_EQ(frame.PixelAt(0, 0), 1);    // was 0
    // Pixel 100 is the first of the 900 that used index 1, the busier colour, which now comes
    // first.
    EXPECT_EQ(frame.PixelAt(100, 0), 0);  // was 1
    EXPECT_EQ(frame.ControlExtension->TransparentIndex(), 0);
}

TEST_F(FrameWithUse, SortByUseDoesNothingWithoutFramesOrColours) {
    EXPECT_FALSE(image.Header.GlobalColorMap.SortByUse());
    image.Header.GlobalColorMap.Append(Grey(1));
    image.Header.GlobalColorMap.Append(Grey(2));
    // Two colours could be ordered, but without a frame there is no use to count.
    EXPECT_FALSE(image.Header.GlobalColorMap.SortByUse());
    EXPECT_FALSE(image.Header.GlobalColorMap.Sorted());

    // A single colour leaves nothing to order, even with four pixels using it.
    TGIFSubImage& frame = MakeFrame({4});
    EXPECT_FALSE(frame.LocalColorMap.SortByUse());
    EXPECT_FALSE(frame.LocalColorMap.Sorted());
}

TEST_F(FrameWithUse, GlobalMapCountsOnlyTheFramesThatUseIt) {
    TGIFSubImage& local = MakeFrame({1, 1});
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& global = *owned;
    image.AddFrame(std::move(owned));
    // No local colours are added, so this frame draws on the global map. Its third pixel is never
    // set and counts as index 0, giving the uses 1 and 2 below.
    global.SetBounds(0, 0, 3, 1);
    global.RowPointer(0)[0] = 1;
    global.RowPointer(0)[1] = 1;
    image.Header.GlobalColorMap.Append(Grey(50));
    image.Header.GlobalColorMap.Append(Grey(60));
    local.RowPointer(0)[0] = 1;  // local pixels must not count for the global map

    TUsageTable pairs{};
    image.Header.GlobalColorMap.CountUse(pairs);
    EXPECT_EQ(pairs[0].Count, 1);
    EXPECT_EQ(pairs[1].Count, 2);
    EXPECT_TRUE(image.Header.GlobalColorMap.SortByUse());
    EXPECT_EQ(global.PixelAt(0, 0), 0);
    EXPECT_EQ(global.PixelAt(2, 0), 1);
    // The global sort swapped indices 0 and 1; a local pixel wrongly renumbered with it would read
    // 0 here.
    EXPECT_EQ(local.PixelAt(0, 0), 1);
}

}  // namespace
}  // namespace quillon
