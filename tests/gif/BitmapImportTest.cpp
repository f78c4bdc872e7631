/*
 * Turns small drawn bitmaps into GIF images and checks the frame that results: its colour table,
 * its indices, its control extension and the header size. Most tests build a picture with Picture,
 * run it through Convert, which picks the reduction method before assigning, and read the single
 * frame back with Table and Pixels. Where a table worked out by hand would be too long, whole
 * files are compared instead, by saving two images and matching the bytes. Progress notices are
 * collected by handlers that have to be set before the assignment. The last tests copy one image
 * into another and check refused sources.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gif/BitmapImport.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Stream.h"
#include "reduce/ColorLookup.h"
#include "reduce/FixedPalettes.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {
namespace {

// TColor holds red in the low byte, then green, then blue, so 0x0000FF is red and 0xFF0000 is
// blue. PaletteEntry values have to be shifted into this order before they are compared.
constexpr TColor Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// Lists just the entries the map counts, in index order, so an expected vector checks the table's
// length as well as its colours and their order.
std::vector<TColor> Table(const TGIFColorMap& map) {
    std::vector<TColor> colors;
    for (int i = 0; i < map.ColorCount(); ++i) colors.push_back(map.ColorAt(i));
    return colors;
}

// Copies the indices out row after row, so a picture of 3 x 2 pixels gives six bytes with no
// padding between rows. A null pointer with size zero gives an empty vector.
std::vector<std::uint8_t> Pixels(const TGIFSubImage& frame) {
    return {frame.PixelData.get(), frame.PixelData.get() + frame.PixelDataSize};
}

// The stream is new on each call, so two results can be compared from their first byte. Equality
// then covers header, tables, extensions and compressed pixels together.
std::vector<std::uint8_t> Saved(TGIFImage& image) {
    MemoryStream stream;
    image.SaveToStream(stream);
    return stream.Bytes();
}

// A device-dependent bitmap, as the job draws it, of rows of colours.
std::unique_ptr<Bitmap> Picture(const std::vector<std::vector<TColor>>& rows) {
    // The width comes from the first row, so there must be at least one row and no later row may
    // be longer. A shorter row would leave its last pixels unset.
    auto b = std::make_unique<Bitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) b->SetPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    return b;
}

// The method must be set before Assign, because the reduction happens inside it; setting it
// afterwards would not touch the frame already made.
std::unique_ptr<TGIFImage> Convert(Bitmap& bitmap, std::uint8_t method) {
    auto image = std::make_unique<TGIFImage>();
    image->ReductionMethod = method;
    image->Assign(bitmap);
    return image;
}

// Returns the message rather than letting the exception out, and the caller keeps the image, so a
// test can go on to look at the state the failed assignment left behind.
std::string FailureOf(TGIFImage& image, const Persistent& source) {
    try {
        image.Assign(source);
    } catch (const std::exception& e) {
        return e.what();
    }
    // Reached when nothing was thrown. The text differs from the expected message, so a missing
    // failure shows up in the caller's comparison.
    return "no failure";
}

TEST(BitmapImport, FixedPalettesArePaddedWithBlackTo256Entries) {
    auto bitmap = Picture({{Black, White, White}, {White, Black, White}});
    auto image = Convert(*bitmap, reduction::Monochrome);
    ASSERT_EQ(image->Frames.Count(), 1);
    const TGIFSubImage& frame = *image->Frames.Frame(0);
    // Monochrome needs two entries, black at 0 and white at 1; the other 254 are expected to be
    // black padding.
    std::vector<TColor> expected(256, Black);
    expected[1] = White;
    EXPECT_EQ(Table(frame.LocalColorMap), expected);
    EXPECT_EQ(Pixels(frame), (std::vector<std::uint8_t>{0, 1, 1, 1, 0, 1}));
    // The colours go into the frame's own table, and the global one stays empty.
    EXPECT_EQ(image->Header.GlobalColorMap.ColorCount(), 0);
    EXPECT_EQ(image->Header.Width(), 3);
    EXPECT_EQ(image->Header.Height(), 2);
    EXPECT_EQ(frame.ExtensionList.Count(), 0);
    // The indices live in the frame alone: no reduced bitmap is kept beside them.
    EXPECT_EQ(frame.FrameBitmap, nullptr);
    // The job's bitmap was read as 24 bits and stays so.
    EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat::Bits24);

    // The temporary picture is destroyed at the end of this statement, while the frame is read
    // below, so the image may not depend on the bitmap once it has been assigned.
    auto web = Convert(*Picture({{0x336699, White}}), reduction::Netscape);
    const std::vector<TColor> webTable = Table(web->Frames.Frame(0)->LocalColorMap);
    ASSERT_EQ(webTable.size(), 256u);
    const PaletteHandle webPalette = MakeWebPalette();
    for (int i = 0; i < 216; ++i) {
        const PaletteEntry& e = webPalette->Entry(static_cast<std::size_t>(i));
        EXPECT_EQ(webTable[static_cast<std::size_t>(i)], e.Red | (e.Green << 8) | (static_cast<TColor>(e.Blue) << 16));
    }
    for (int i = 216; i < 256; ++i) EXPECT_EQ(webTable[static_cast<std::size_t>(i)], Black);
    // The web palette has six levels per channel in steps of 51, with red the slowest to change.
    // 0x336699 has red 0x99 = 3 steps, green 0x66 = 2 and blue 0x33 = 1, so its index is 108 + 12
    // + 1 = 121; white is 5 x 36 + 5 x 6 + 5 = 215.
    EXPECT_EQ(Pixels(*web->Frames.Frame(0)), (std::vector<std::uint8_t>{36 * 3 + 6 * 2 + 1, 215}));
}

TEST(BitmapImport, EveryMethodGivesAnEightBitFrameOf256Colours) {
    // Method 0 is left out because it keeps a table of just the colours found, as a later test
    // shows.
    for (std::uint8_t method = 1; method <= 9; ++method) {
        auto image = Convert(*Picture({{Red, Green, Blue, 0x808080}}), method);
        const TGIFSubImage& frame = *image->Frames.Frame(0);
        // The method is cast for the message because a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(frame.LocalColorMap.ColorCount(), 256) << int(method);
        EXPECT_EQ(frame.FrameBitmap, nullptr) << int(method);
    }
}

TEST(BitmapImport, IndexedSourcesKeepTheirOwnTableWhateverTheMethod) {
    struct Case {
        PixelFormat format;
        std::size_t entries;
    };
    // One bit can tell two entries apart, so the last format gets a shorter palette.
    for (const Case c : {Case{PixelFormat::Bits8, 3}, Case{PixelFormat::Bits4, 3}, Case{PixelFormat::Bits1, 2}}) {
        // Nine pixels a row leave the last byte partly filled at 4 bits and at 1 bit per pixel, so
        // unpacking must stop in the middle of a byte.
        Bitmap source(9, 2, c.format);
        std::vector<PaletteEntry> entries = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
        entries.resize(c.entries);
        source.SetPalette(std::make_unique<Palette>(entries));
        std::vector<std::uint8_t> expected;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x) {
                // The index moves by one on each row, so a row that was read twice or skipped
                // would show.
                const std::size_t index = static_cast<std::size_t>(x + y) % c.entries;
                const PaletteEntry& e = entries[index];
                // SetPixel takes a colour, not an index. The entries are all different, so each
                // colour leads back to one index.
                source.SetPixel(x, y, e.Red | (e.Green << 8) | (static_cast<TColor>(e.Blue) << 16));
                expected.push_back(static_cast<std::uint8_t>(index));
            }
        // Monochrome would give 256 entries, as the first test shows, so a table of two or three
        // entries proves that no reduction ran.
        auto image = Convert(source, reduction::Monochrome);
        const TGIFSubImage& frame = *image->Frames.Frame(0);
        EXPECT_EQ(Pixels(frame), expected) << BitsPerPixel(c.format);
        EXPECT_EQ(Table(frame.LocalColorMap).size(), c.entries);
        // Entry 1 is (40, 50, 60), in hex 28, 32 and 3C, which reads 0x3C3228 with blue on top.
        // Swapped channels would fail here.
        EXPECT_EQ(frame.LocalColorMap.ColorAt(1), 0x3C3228u);
        EXPECT_EQ(source.GetPixelFormat(), c.format);  // not reduced, not converted
    }
}

TEST(BitmapImport, MethodZeroKeepsExactColoursInOrderOfFirstAppearance) {
    auto image = Convert(*Picture({{Green, Green, Red}, {Blue, Red, Green}}), reduction::None);
    const TGIFSubImage& frame = *image->Frames.Frame(0);
    // Green comes first although its value is not the lowest and red is met before blue in the
    // second row: the table follows the scan, left to right and top to bottom.
    EXPECT_EQ(Table(frame.LocalColorMap), (std::vector<TColor>{Green, Red, Blue}));
    EXPECT_EQ(Pixels(frame), (std::vector<std::uint8_t>{0, 0, 1, 2, 1, 0}));
    EXPECT_EQ(frame.FrameBitmap, nullptr);

    // More than eight colours in turn: the recent-colour cache must not confuse them.
    std::vector<TColor> row;
    // The largest multiple is 11, and 11 x 0x0C = 132 still fits in a byte, so no channel carries
    // into the next and the twelve colours stay distinct.
    for (int i = 0; i < 12; ++i) row.push_back(static_cast<TColor>(i * 0x0A0B0C));
    // Going back down asks for colours last seen up to 22 pixels earlier, after more than eight
    // others have come between.
    for (int i = 11; i >= 0; --i) row.push_back(static_cast<TColor>(i * 0x0A0B0C));
    auto many = Convert(*Picture({row, row}), reduction::None);
    const TGIFSubImage& manyFrame = *many->Frames.Frame(0);
    ASSERT_EQ(manyFrame.LocalColorMap.ColorCount(), 12);
    // Looks each pixel up through the table, so the check is on the colour shown whatever index it
    // was given.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 24; ++x) EXPECT_EQ(manyFrame.LocalColorMap.ColorAt(manyFrame.PixelAt(x, y)), row[x]);
}

TEST(BitmapImport, MethodZeroOverflowLeavesTheImageCleared) {
    Bitmap source(257, 1);
    // The values 0 to 256 are all different, one colour more than a GIF table can hold, so the
    // last pixel is the one that overflows.
    for (int x = 0; x < 257; ++x) source.SetPixel(x, 0, static_cast<TColor>(x));
    TGIFImage image;
    image.ReductionMethod = reduction::None;
    std::vector<std::pair<ProgressStage, int>> notices;
    image.OnProgress = [&](const Object*, ProgressStage stage, int percent, bool, const Rect&, const std::string&) {
        notices.emplace_back(stage, percent);
    };
    EXPECT_EQ(FailureOf(image, source), gifmsg::ColorTableOverflow);
    EXPECT_EQ(image.Frames.Count(), 0);
    ASSERT_FALSE(notices.empty());
    // Even a failed conversion closes its progress with an Ending notice, at 0 percent rather than
    // 100, so that a listener can finish its display.
    EXPECT_EQ(notices.back(), std::make_pair(ProgressStage::Ending, 0));
}

TEST(BitmapImport, AnEmptyBitmapGivesOneEmptyFrame) {
    // Picture cannot make this case, since it reads the first row to find the width.
    Bitmap empty;
    auto image = Convert(empty, reduction::Quantize);
    ASSERT_EQ(image->Frames.Count(), 1);
    EXPECT_TRUE(image->Frames.Frame(0)->IsEmpty());
    EXPECT_EQ(image->Header.Width(), 0);
    EXPECT_EQ(image->Header.Height(), 0);
}

TEST(BitmapImport, TransparentBackgroundBecomesTheLastIndex) {
    // Background blue (bottom-left), text red and green; red is used more than green.
    auto bitmap = Picture({{Blue, Red, Red, Green}, {Blue, Red, Blue, Blue}});
    // No transparent colour is set here, so the bottom-left pixel decides it.
    bitmap->SetTransparent(true);
    auto image = Convert(*bitmap, reduction::Quantize);
    const TGIFSubImage& frame = *image->Frames.Frame(0);
    // Colours in use by decreasing count (blue 4, red 3, green 1), then black for transparency.
    EXPECT_EQ(Table(frame.LocalColorMap), (std::vector<TColor>{Blue, Red, Green, Black}));
    EXPECT_FALSE(frame.LocalColorMap.Sorted());
    // The blue pixels move from index 0 to the new index 3, while red and green keep 1 and 2. Blue
    // stays in the table although no pixel uses its entry any more.
    EXPECT_EQ(Pixels(frame), (std::vector<std::uint8_t>{3, 1, 1, 2, 3, 1, 3, 3}));
    ASSERT_EQ(frame.ExtensionList.Count(), 1);
    ASSERT_NE(frame.ControlExtension, nullptr);
    // The bytes are the block's size 4, flags with only the transparency bit set, a delay of 0 in
    // two bytes, the transparent index 3 and the closing 0.
    EXPECT_EQ(frame.ControlExtension->ControlBlock, (std::array<std::uint8_t, 6>{4, 0x01, 0, 0, 3, 0}));
    EXPECT_TRUE(frame.HasTransparency);
}

TEST(BitmapImport, TransparencyWithoutTransparentPixelsOnlySortsTheTable) {
    auto bitmap = Picture({{Red, Green, Green}});
    bitmap->SetTransparent(true);
    bitmap->SetTransparentColor(Blue);  // a colour the picture does not have
    auto image = Convert(*bitmap, reduction::Quantize);
    const TGIFSubImage& frame = *image->Frames.Frame(0);
    // Green is used twice and red once, so green takes index 0 even though red is met first; the
    // pixels are renumbered to match. No black entry is added, since no pixel needs it.
    EXPECT_EQ(Table(frame.LocalColorMap), (std::vector<TColor>{Green, Red}));
    EXPECT_EQ(Pixels(frame), (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_EQ(frame.ExtensionList.Count(), 0);
    EXPECT_FALSE(frame.HasTransparency);
}

// A table the reduction fills completely gives up one entry, so that the transparent background
// still gets an index. Each row starts with black, the transparent colour (bottom-left); the
// grey-scale reduction maps a grey to its own level and (1, 0, 0) to level 0, so every expected
// colour is worked out by hand.
struct FullTableCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    std::vector<TColor> row;
    int changedPixels;  // opaque pixels whose colour had to go, each now one grey level off
    std::vector<PaletteEntry> exact = {};  // the image's ExactColors, which must not change
};

// Black, (1, 0, 0) twice and every grey twice but grey 200 once: grey 200 is the least used.
std::vector<TColor> OneGreyUsedLeast() {
    std::vector<TColor> row{Black, 0x000001, 0x000001};
    // This gives 512 pixels in all: one black, two of (1, 0, 0), 254 greys twice and grey 200
    // once.
    for (TColor g = 1; g <= 255; ++g) row.insert(row.end(), g == 200 ? 1 : 2, g * 0x010101);
    return row;
}

const FullTableCase FullTableCases[] = {
    // Black is used only where the picture is transparent: dropping it changes nothing.
    {"OnlyTransparentPixelsUseAnEntry", [] {
         // The 257 pixels use all 256 levels, and level 0 comes from the transparent pixel alone.
         std::vector<TColor> row{Black};
         for (TColor g = 1; g <= 255; ++g) row.push_back(g * 0x010101);
         row.push_back(White);
         return row;
     }(), 0},
    // (1, 0, 0) shares black's entry, so every entry has opaque pixels: the least used goes.
    {"EveryEntryHasOpaquePixels", [] {
         std::vector<TColor> row{Black, 0x000001};
         for (TColor g = 1; g <= 255; ++g) row.push_back(g * 0x010101);
         row.push_back(White);
         return row;
     }(), 1},
    // The background the user named is exact and transparent: giving up its entry costs nothing.
    {"AnExactColourOnlyTransparentPixelsUseStillGoes", [] {
         std::vector<TColor> row{Black};
         for (TColor g = 1; g <= 255; ++g) row.push_back(g * 0x010101);
         return row;
     }(), 0, {PaletteEntry{0, 0, 0, 0}}},
    {"TheLeastUsedGreyGoes", OneGreyUsedLeast(), 1},
    // Kept exact, grey 200 stays; one of the greys used twice goes instead.
    {"AnExactColourStaysWhileAnotherCanGo", OneGreyUsedLeast(), 2, {PaletteEntry{200, 200, 200, 0}}},
};

class FullTable : public testing::TestWithParam<FullTableCase> {};

// Runs once for each case above. The row is a picture one pixel high, so its first pixel is also
// the bottom-left one that sets the transparent colour.
TEST_P(FullTable, GivesUpOneEntryForTheTransparentBackground) {
    const FullTableCase& c = GetParam();
    const int width = static_cast<int>(c.row.size());
    auto bitmap = Picture({c.row});
    bitmap->SetTransparent(true);
    TGIFImage image;
    image.ReductionMethod = reduction::GrayScale;
    image.ExactColors = c.exact;
    image.Assign(*bitmap);
    TGIFSubImage& frame = *image.Frames.Frame(0);

    ASSERT_NE(frame.ControlExtension, nullptr);
    const int t = frame.ControlExtension->TransparentIndex();
    // One of the 256 colours goes, the 255 that stay fill indices 0 to 254, and the transparent
    // entry takes the last place.
    EXPECT_EQ(t, 255);
    EXPECT_EQ(frame.LocalColorMap.ColorCount(), 256);
    EXPECT_EQ(frame.LocalColorMap.ColorAt(t), Black);
    int changed = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t index = frame.PixelData[static_cast<std::size_t>(x)];
        if (c.row[static_cast<std::size_t>(x)] == Black) {
            EXPECT_EQ(index, t) << "pixel " << x;
            continue;
        }
        // Level 0 can still have an entry of its own, as black as the transparent one. The indices
        // must therefore be compared: an opaque pixel given index 255 would vanish though its
        // colour looked right.
        ASSERT_NE(index, t) << "pixel " << x;
        // (1, 0, 0) counts as level 0, so its ordinary result is black; without this it would be
        // taken for a changed pixel in every case.
        const TColor want = c.row[static_cast<std::size_t>(x)] == 0x000001 ? Black : c.row[static_cast<std::size_t>(x)];
        const TColor got = frame.LocalColorMap.ColorAt(index);
        if (got == want) continue;
        // A pixel may change only if its colour is not on the exact list. With grey 200 listed,
        // both pixels of some other level change instead, which is why that case expects 2.
        EXPECT_FALSE(IsOneOf(want, c.exact)) << "pixel " << x;
        ++changed;
        // One channel is enough to read the level because the wanted colours are greys; the next
        // check makes sure the colour found is a grey too.
        const int level = static_cast<int>(want & 0xFF), gotLevel = static_cast<int>(got & 0xFF);
        EXPECT_EQ(got, static_cast<TColor>(gotLevel) * 0x010101) << "pixel " << x;
        EXPECT_EQ(std::abs(gotLevel - level), 1) << "pixel " << x;
    }
    EXPECT_EQ(changed, c.changedPixels);
}

INSTANTIATE_TEST_SUITE_P(BitmapImport, FullTable, testing::ValuesIn(FullTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyTransparencyMask, MarksWhatTheMaskMarks) {
    TGIFImage image;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    // The reference stays good after the move below, because only the pointer changes hands and
    // the frame itself stays where it is.
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, 3, 1);
    frame.LocalColorMap.Append(Red);
    frame.LocalColorMap.Append(Green);
    // The row is now 0, 1, 0. The last pixel starts as red, so the mask has to change it for the
    // expected 2 to appear.
    frame.RowPointer(0)[1] = 1;
    Bitmap mask(3, 1, PixelFormat::Bits8);
    mask.SetPalette(std::make_unique<Palette>(std::vector<PaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}}));
    mask.ScanLine(0)[0] = 0;
    mask.ScanLine(0)[1] = 0;
    // The value 7 lies beyond the mask's two palette entries: a nonzero index marks the pixel,
    // whatever colour it stands for.
    mask.ScanLine(0)[2] = 7;
    ApplyTransparencyMask(frame, mask);
    EXPECT_EQ(Table(frame.LocalColorMap), (std::vector<TColor>{Red, Green, Black}));
    EXPECT_EQ(Pixels(frame), (std::vector<std::uint8_t>{0, 1, 2}));
    ASSERT_NE(frame.ControlExtension, nullptr);
    EXPECT_EQ(frame.ControlExtension->TransparentIndex(), 2);
}

TEST(BitmapImport, LargeBitmapsGiveTheSameFileAsADirectMapping) {
    // 1000 x 501 pixels: above 500000, so the result waits at 1 bit per pixel.
    Bitmap source(1000, 501);
    for (int y = 0; y < 501; ++y)
        for (int x = 0; x < 1000; ++x)
            source.ColorRow(y)[x] = static_cast<TColor>((x * 7) & 0xFF) | (static_cast<TColor>(y & 0xFF) << 8) |
                                    (static_cast<TColor>((x + y) & 0xFF) << 16);
    // Maps each colour directly, one pixel at a time, to give the indices the conversion must
    // reach by its own route.
    TNetscapeColorLookup web;
    TGIFImage reference;
    {
        auto owned = std::make_unique<TGIFSubImage>(&reference);
        TGIFSubImage& frame = *owned;
        reference.AddFrame(std::move(owned));
        frame.SetBounds(0, 0, 1000, 501);
        const PaletteHandle palette = MakeWebPalette();
        for (std::size_t i = 0; i < 216; ++i) {
            const PaletteEntry& e = palette->Entry(i);
            frame.LocalColorMap.Append(e.Red | (e.Green << 8) | (static_cast<TColor>(e.Blue) << 16));
        }
        // The reference needs the same black padding, or the saved tables would differ even with
        // equal pixels.
        for (int i = 216; i < 256; ++i) frame.LocalColorMap.Append(Black);
        for (int y = 0; y < 501; ++y)
            for (int x = 0; x < 1000; ++x) {
                const TColor c = source.GetPixel(x, y);
                std::uint8_t r, g, b;
                // Only the returned index matters here; the colour written to r, g and b is not
                // used.
                frame.RowPointer(y)[x] = web.MapColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16, r, g, b);
            }
    }
    auto image = Convert(source, reduction::Netscape);
    EXPECT_EQ(Saved(*image), Saved(reference));
}

// A picture used up by the reduction gives back the memory of its rows as their indices are
// made; its file is the one the picture kept whole gives, for the kinds of method, also when the
// transparent background must be found after the rows have gone. 1000 x 2100 pixels: large
// enough to give back its rows, which end in the middle of a page.
TEST(BitmapImport, UsingUpThePictureGivesTheFileOfThePictureKept) {
    const auto picture = [] {
        auto b = std::make_unique<Bitmap>(1000, 2100);
        b->Fill(White);
        // The pattern leaves a white border and white between the drawn pixels. The bottom-left
        // pixel is white, so with transparency on the transparent area is spread through all the
        // patterned rows.
        for (int y = 20; y < 2080; ++y)
            for (int x = 30 + y % 7; x < 970; x += 2)
                b->ColorRow(y)[x] = static_cast<TColor>((x * 7) & 0xFF) | (static_cast<TColor>(y & 0xFF) << 8) |
                                    (static_cast<TColor>((x + y) & 0xFF) << 16);
        return b;
    };
    for (const std::uint8_t method : {reduction::Monochrome, reduction::Netscape, reduction::Quantize}) {
        for (const bool transparent : {false, true}) {
            // Two separate bitmaps are needed, because AssignUsingUp may destroy the pixels it
            // reads and nothing may be read from that picture afterwards.
            const std::unique_ptr<Bitmap> kept = picture(), usedUp = picture();
            kept->SetTransparent(transparent);
            usedUp->SetTransparent(transparent);
            TGIFImage whole, given;
            whole.ReductionMethod = given.ReductionMethod = method;
            whole.Assign(*kept);
            given.AssignUsingUp(*usedUp);
            EXPECT_EQ(Saved(given), Saved(whole)) << "method " << int{method} << (transparent ? ", transparent" : "");
        }
    }
}

TEST(BitmapImport, ReportsConvertingProgressEvery32Rows) {
    // 70 is not a multiple of 32, so the running notices come at rows 0, 32 and 64, and 100
    // percent is left to the Ending notice.
    Bitmap source(2, 70);
    TGIFImage image;
    std::vector<std::tuple<ProgressStage, int, std::string>> notices;
    image.OnProgress = [&](const Object*, ProgressStage stage, int percent, bool, const Rect&, const std::string& text) {
        notices.emplace_back(stage, percent, text);
    };
    image.Assign(source);
    using N = std::tuple<ProgressStage, int, std::string>;
    EXPECT_EQ(notices, (std::vector<N>{{ProgressStage::Starting, 0, gifmsg::Converting},
                                       {ProgressStage::Running, 0, gifmsg::Converting},
                                       {ProgressStage::Running, 46, gifmsg::Converting},   // 32 x 100 / 70 = 45.7
                                       {ProgressStage::Running, 91, gifmsg::Converting},   // 64 x 100 / 70 = 91.4
                                       {ProgressStage::Ending, 100, gifmsg::Converting}}));
}

TEST(BitmapImport, RoundedPercentRoundsHalvesToEven) {
    EXPECT_EQ(RoundedPercent(1, 8), 12);  // 12.5
    EXPECT_EQ(RoundedPercent(3, 8), 38);  // 37.5
    EXPECT_EQ(RoundedPercent(2, 3), 67);
    EXPECT_EQ(RoundedPercent(5, 5), 100);
    // A total of zero gives 0 instead of a division by zero, which matters for a picture without
    // rows.
    EXPECT_EQ(RoundedPercent(0, 0), 0);
}

TEST(ImageAssign, CopiesAnotherImageWithIndependentFrames) {
    auto bitmap = Picture({{Blue, Red}, {Blue, Blue}});
    bitmap->SetTransparent(true);
    auto source = Convert(*bitmap, reduction::Quantize);
    source->DitherKind = 1;
    source->ReductionBitCount = 5;
    std::vector<std::string> sourceNotices;
    // Set after the conversion, so that its notices do not get into the list and only those of the
    // copy are recorded.
    source->OnProgress = [&](const Object*, ProgressStage, int percent, bool, const Rect&, const std::string& text) {
        sourceNotices.push_back(text + std::to_string(percent));
    };
    bool ownHandlerCalled = false;
    TGIFImage copy;
    copy.OnProgress = [&](const Object*, ProgressStage, int, bool, const Rect&, const std::string&) {
        ownHandlerCalled = true;
    };
    copy.Assign(*source);

    EXPECT_EQ(sourceNotices, (std::vector<std::string>{"Copying...0", "Copying...100", "Copying...100"}));
    EXPECT_FALSE(ownHandlerCalled);
    ASSERT_TRUE(copy.OnProgress);  // this image's own handler is back
    EXPECT_EQ(copy.DitherKind, 1);
    // The dither kind is copied but the bit count is not: the copy keeps the value it had, which
    // is not 5.
    EXPECT_NE(copy.ReductionBitCount, 5);
    ASSERT_EQ(copy.Frames.Count(), 1);
    TGIFSubImage& frame = *copy.Frames.Frame(0);
    TGIFSubImage& original = *source->Frames.Frame(0);
    EXPECT_EQ(Pixels(frame), Pixels(original));
    EXPECT_EQ(Table(frame.LocalColorMap), Table(original.LocalColorMap));
    ASSERT_NE(frame.ControlExtension, nullptr);
    // The control extension must be the copy's own object with equal bytes. If it were shared,
    // changing one image's transparency would change the other's.
    EXPECT_NE(frame.ControlExtension, original.ControlExtension);
    EXPECT_EQ(frame.ControlExtension->ControlBlock, original.ControlExtension->ControlBlock);
    // Each renders a bitmap of its own, with the same pixels.
    const Bitmap* rendered = frame.GetFrameBitmap();
    const Bitmap* originalRendered = original.GetFrameBitmap();
    ASSERT_NE(rendered, nullptr);
    ASSERT_NE(originalRendered, nullptr);
    EXPECT_NE(rendered, originalRendered);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(rendered->GetPixel(x, y), originalRendered->GetPixel(x, y));
    EXPECT_EQ(Saved(copy), Saved(*source));

    copy.Assign(copy);  // itself: nothing happens
    EXPECT_EQ(copy.Frames.Count(), 1);
}

TEST(ImageAssign, RefusesWhatItCannotTake) {
    // A Persistent that is neither a bitmap nor a GIF image; its class name must appear in the
    // error message.
    struct Thing : Persistent {
        std::string ClassName() const override { return "TThing"; }
    };
    TGIFImage image;
    Thing thing;
    try {
        image.Assign(thing);
        // Ends the test if the assignment returns normally, since the handler would otherwise be
        // skipped without a failure.
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.what(), platmsg::CannotAssign("TThing", "TGIFImage"));
    }
    EXPECT_EQ(image.Frames.Count(), 0);

    // GIF stores widths in 16 bits, at most 65535, so 70000 cannot be written; the refusal must
    // also leave no half-made frame behind.
    Bitmap tooWide(70000, 1);
    EXPECT_THROW(image.Assign(tooWide), GIFException);
    EXPECT_EQ(image.Frames.Count(), 0);
}

}  // namespace
}  // namespace quillon
