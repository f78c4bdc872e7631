/*
 * Checks the pixel store behind Bitmap in its various formats, and the two system palettes that
 * indexed pixels can draw on. Most tests build a small bitmap, change it through one route (pixel
 * setter, raw row, fill, resize, conversion, copy, stream) and read it back through GetPixel,
 * which gives the same colour layout for every format. Where the layout itself matters, the raw
 * bytes of ScanLine are compared instead. Each test owns its bitmaps, so the order of the tests
 * has no effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "platform/image/SystemPalettes.h"

namespace quillon {
namespace {

// Red is the lowest byte of a colour and blue the third, which is the reverse of the byte order
// inside a 24-bit row.
constexpr std::uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Black = 0, White = 0xFFFFFF;

TEST(Bitmap, NewBitmapsAreWhiteAndEmptyOnesHaveNoRows) {
    Bitmap empty;
    EXPECT_TRUE(empty.GetEmpty());
    EXPECT_EQ(empty.GetPixelFormat(), PixelFormat::Device);
    // An empty bitmap has no valid row at all, so even index 0 must throw.
    EXPECT_THROW(empty.ScanLine(0), InvalidGraphicOperation);

    for (PixelFormat f : {PixelFormat::Device, PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8,
                          PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24, PixelFormat::Bits32}) {
        Bitmap b(3, 2, f);
        EXPECT_EQ(b.GetPixel(0, 0), White) << static_cast<int>(f);
        EXPECT_EQ(b.GetPixel(2, 1), White) << static_cast<int>(f);
        // Rows are rounded up to four bytes: three pixels at 24 bits need 9 bytes and take at
        // least 12.
        EXPECT_EQ(b.RowSize() % 4, 0u);
    }
}

// IsAll against every pixel read back one by one, after each way of making or changing a bitmap:
// a bitmap that sizing just made answers without reading its pixels, so whatever writes them
// must make it read them again. Rows of new bitmaps end in zero padding.
TEST(Bitmap, IsAllAnswersAsItsPixelsReadBack) {
    struct Case {
        const char* name;
        std::function<void(Bitmap&)> change;
    };
    // Each change starts from a new white 5 x 4 bitmap. The pixel at (4, 3) is its last one, so
    // sizing to 4 x 3 removes the only blue and the rest is white again, while the pixel at (0, 0)
    // survives growing. The rectangle from x = 2 to x = 2 covers nothing, so filling it must leave
    // the answer as it was.
    const std::vector<Case> cases = {
        {"fresh", [](Bitmap&) {}},
        {"one pixel set", [](Bitmap& b) { b.SetPixel(2, 1, Red); }},
        {"one pixel set to white", [](Bitmap& b) { b.SetPixel(2, 1, White); }},
        {"a row written", [](Bitmap& b) { b.ScanLine(1)[0] = 0x10; }},
        {"filled red", [](Bitmap& b) { b.Fill(Red); }},
        {"an empty rectangle filled", [](Bitmap& b) { b.FillRect(Rect{2, 2, 2, 3}, Red); }},
        {"grown", [](Bitmap& b) { b.SetSize(9, 8); }},
        {"a pixel set, then grown", [](Bitmap& b) { b.SetPixel(0, 0, Blue); b.SetSize(9, 8); }},
        {"a pixel set, then cut away", [](Bitmap& b) { b.SetPixel(4, 3, Blue); b.SetSize(4, 3); }},
        {"flood filled", [](Bitmap& b) { b.FloodFill(0, 0, White, Green); }},
        {"made 8 bits", [](Bitmap& b) { b.SetPixelFormat(PixelFormat::Bits8); }},
        {"made 8 bits, white entry changed", [](Bitmap& b) {
             b.SetPixelFormat(PixelFormat::Bits8);
             std::vector<PaletteEntry> entries(256, PaletteEntry{1, 2, 3, 0});
             // The stored indices stay as they are here; only their meaning changes. With all 256
             // entries alike, no pixel can read white any longer, so an answer remembered from
             // before the palette change would be wrong.
             b.SetPalette(std::make_unique<Palette>(entries));
         }},
        {"copied from a red one", [](Bitmap& b) { Bitmap red(5, 4, PixelFormat::Bits24); red.Fill(Red); b.Assign(red); }},
        {"copied from a fresh one", [](Bitmap& b) { b.Fill(Red); b.Assign(Bitmap(3, 3, PixelFormat::Bits24)); }},
    };
    for (PixelFormat f : {PixelFormat::Device, PixelFormat::Bits24, PixelFormat::Bits8, PixelFormat::Bits1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", format " + std::to_string(static_cast<int>(f)));
            Bitmap b(5, 4, f);
            c.change(b);
            // The expected answer is worked out from the pixels, as it depends on the format: a
            // 1-bit bitmap filled with red reads back black, so it is neither all white nor all
            // red.
            for (const std::uint32_t colour : {White, Red}) {
                bool all = true;
                for (int y = 0; y < b.GetHeight(); ++y)
                    for (int x = 0; x < b.GetWidth(); ++x) all = all && b.GetPixel(x, y) == colour;
                EXPECT_EQ(b.IsAll(colour), all) << std::hex << colour;
            }
        }
    }
    // At three bytes a pixel these widths leave 1, 2, 3 and 1 bytes of padding. A width of 4 would
    // fill its 12 bytes exactly and check nothing.
    for (int width : {1, 2, 3, 5}) {
        const Bitmap b(width, 3, PixelFormat::Bits24);
        for (int y = 0; y < 3; ++y)
            for (std::size_t i = static_cast<std::size_t>(width) * 3; i < b.RowSize(); ++i)
                EXPECT_EQ(b.ScanLine(y)[i], 0) << width << " wide, row " << y;
    }
}

TEST(Bitmap, RowsHaveTheDocumentedLayouts) {
    Bitmap b24(2, 1, PixelFormat::Bits24);
    b24.SetPixel(0, 0, 0x332211);  // red 0x11, green 0x22, blue 0x33
    const std::uint8_t* row = b24.ScanLine(0);
    EXPECT_EQ(row[0], 0x33);
    EXPECT_EQ(row[1], 0x22);
    EXPECT_EQ(row[2], 0x11);

    Bitmap device(2, 1);
    device.SetPixel(1, 0, 0x332211);
    // ColorRow exposes a Device row as whole 32-bit colours in the same layout as SetPixel takes,
    // so values written through either way can be read through the other.
    EXPECT_EQ(device.ColorRow(0)[1], 0x332211u);
    device.ColorRow(0)[0] = Blue;
    EXPECT_EQ(device.GetPixel(0, 0), Blue);

    Bitmap b1(10, 1, PixelFormat::Bits1);
    // New pixels are white, which is a set bit here, so the row is cleared first to make the two
    // white pixels stand out.
    b1.FillRect({0, 0, 10, 1}, Black);
    b1.SetPixel(0, 0, White);
    b1.SetPixel(9, 0, White);
    // The leftmost pixel is the highest bit of its byte. Pixel 0 gives 0x80 in the first byte;
    // pixel 9 is the second pixel of the second byte and gives 0x40.
    EXPECT_EQ(b1.ScanLine(0)[0], 0x80);
    EXPECT_EQ(b1.ScanLine(0)[1], 0x40);

    Bitmap b4(3, 1, PixelFormat::Bits4);
    b4.SetPalette(MakeStandard16ColorPalette());
    b4.SetPixel(0, 0, Red);     // entry 9
    b4.SetPixel(1, 0, Blue);    // entry 12
    b4.SetPixel(2, 0, Black);   // entry 0
    // The left pixel of a pair takes the high half of the byte, so entries 9 and 12 make 0x9C.
    EXPECT_EQ(b4.ScanLine(0)[0], 0x9C);
    // The low half of this byte belongs to no pixel, as the row has only three, so it is shifted
    // out before comparing.
    EXPECT_EQ(b4.ScanLine(0)[1] >> 4, 0);

    Bitmap b15(1, 1, PixelFormat::Bits15), b16(1, 1, PixelFormat::Bits16);
    b15.SetPixel(0, 0, Red);
    b16.SetPixel(0, 0, Green);
    // The two bytes are joined low byte first. Red fills the top five of 15 bits (0x7C00), and
    // green the middle six of 16 (0x07E0).
    EXPECT_EQ(b15.ScanLine(0)[0] | (b15.ScanLine(0)[1] << 8), 0x7C00);
    EXPECT_EQ(b16.ScanLine(0)[0] | (b16.ScanLine(0)[1] << 8), 0x07E0);
    // A full channel must widen back to 255, not to 31 shifted left by three, which would be 248.
    EXPECT_EQ(b15.GetPixel(0, 0), Red);
    EXPECT_EQ(b16.GetPixel(0, 0), Green);

    EXPECT_THROW(b24.ColorRow(0), InvalidGraphicOperation);
    EXPECT_THROW(b24.ScanLine(1), InvalidGraphicOperation);
    EXPECT_THROW(b24.ScanLine(-1), InvalidGraphicOperation);
}

TEST(Bitmap, ResizingKeepsTheOverlapAndWhitensTheRest) {
    for (PixelFormat f : {PixelFormat::Device, PixelFormat::Bits1, PixelFormat::Bits24}) {
        Bitmap b(3, 3, f);
        b.Fill(Black);
        // Going from 3 x 3 to 5 x 2 adds columns 3 and 4 and drops row 2 in one call, so old
        // pixels must be carried over by their coordinates although the row length changes.
        b.SetSize(5, 2);
        EXPECT_EQ(b.GetPixel(2, 1), Black);
        EXPECT_EQ(b.GetPixel(3, 0), White);
        EXPECT_EQ(b.GetPixel(4, 1), White);
        b.SetHeight(4);
        EXPECT_EQ(b.GetPixel(0, 3), White);
        EXPECT_EQ(b.GetPixel(0, 1), Black);
    }
    Bitmap b;
    EXPECT_THROW(b.SetWidth(-1), InvalidGraphic);
}

TEST(Bitmap, ConvertsBetweenFormatsInPlace) {
    Bitmap b(4, 1);
    b.SetPixel(0, 0, Red);
    b.SetPixel(1, 0, 0x123456);
    b.SetPixel(2, 0, Black);
    b.SetPixelFormat(PixelFormat::Bits24);
    EXPECT_EQ(b.GetPixelFormat(), PixelFormat::Bits24);
    EXPECT_EQ(b.GetPixel(1, 0), 0x123456u);

    // True colour to indexed maps to the nearest colour of the format's standard palette.
    b.SetPixelFormat(PixelFormat::Bits1);
    // Red differs from black in one channel and from white in two.
    EXPECT_EQ(b.GetPixel(0, 0), Black);  // pure red is nearer to black than to white
    EXPECT_EQ(b.GetPixel(2, 0), Black);
    EXPECT_EQ(b.GetPixel(3, 0), White);

    // Indexed to wider indexed keeps the indices and the palette: the mask reading relies on it.
    b.SetPixelFormat(PixelFormat::Bits8);
    // The bytes are the old 1-bit indices, black 0 and white 1, now one to a byte. Matching the
    // colours anew against a 256-entry palette could give other numbers.
    EXPECT_EQ(b.ScanLine(0)[0], 0);
    EXPECT_EQ(b.ScanLine(0)[3], 1);
    ASSERT_NE(b.GetPalette(), nullptr);
    EXPECT_EQ(b.GetPalette()->Count(), 2u);

    b.SetPixelFormat(PixelFormat::Device);
    EXPECT_EQ(b.GetPixel(3, 0), White);
    // A Device bitmap holds colours directly, so the palette must go once its indices have been
    // resolved.
    EXPECT_EQ(b.GetPalette(), nullptr);
    EXPECT_THROW(b.SetPixelFormat(PixelFormat::Custom), InvalidGraphic);
}

TEST(Bitmap, TrueColourConversionsKeepEveryPixelInEveryRow) {
    const std::vector<PixelFormat> formats = {PixelFormat::Device, PixelFormat::Bits32, PixelFormat::Bits24,
                                              PixelFormat::Bits16, PixelFormat::Bits15};
    for (PixelFormat from : formats)
        for (PixelFormat to : formats) {
            // Odd widths make the narrower rows padded, so rows must not bleed into each other.
            Bitmap b(5, 4, from);
            // Each channel is either 0 or 255, which 15 and 16 bits hold without loss, so equality
            // can be exact. Neighbours differ both ways: row 0 alternates blue and red, row 1 has
            // green added to both, and a pixel taken from the next column or row shows up.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) b.SetPixel(x, y, (x % 2 ? Red : Blue) | (y % 2 ? Green : Black));
            b.SetPixelFormat(to);
            EXPECT_EQ(b.GetPixelFormat(), to);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(b.GetPixel(x, y), (x % 2 ? Red : Blue) | (y % 2 ? Green : Black))
                        << static_cast<int>(from) << "->" << static_cast<int>(to) << " at " << x << "," << y;
        }
}

// Rows given back may lose their pixels; the rows from the one named on never do, wherever the
// boundary falls in a page, in a format that shrank in place and left storage beyond the rows.
TEST(Bitmap, GivingBackRowsKeepsEveryRowFromTheNamedOneOn) {
    const auto colourAt = [](int x, int y) { return static_cast<std::uint32_t>((x * 131 + y * 977) & 0xFFFFFF); };
    // Row 0 gives nothing back, 399 leaves just the last row to compare, and 400 gives back every
    // row, so that only the size is checked there.
    for (const int row : {0, 1, 5, 6, 7, 100, 399, 400}) {
        Bitmap b(1365, 400);  // 5460 bytes a row at 32 bits, 4096 at 24
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 1365; ++x) b.SetPixel(x, y, colourAt(x, y));
        b.SetPixelFormat(PixelFormat::Bits24);
        b.GiveBackRowsAbove(row);
        // Mismatches are counted and reported once, since up to 546,000 pixels are compared in a
        // round.
        int wrong = 0;
        for (int y = row; y < 400; ++y)
            for (int x = 0; x < 1365; ++x) wrong += b.GetPixel(x, y) != colourAt(x, y);
        EXPECT_EQ(wrong, 0) << "rows given back above " << row;
        EXPECT_EQ(b.GetWidth(), 1365);
        EXPECT_EQ(b.GetHeight(), 400);
    }
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
    Bitmap b(3, 2);
    b.Fill(Green);
    b.SetPixel(0, 1, Red);
    b.SetPixel(2, 0, Red);
    EXPECT_EQ(b.GetTransparentMode(), TransparentMode::Auto);
    // In Auto mode the colour comes from x = 0 of the last row, here (0, 1). The second red pixel
    // at (2, 0) is there to give the mask a match elsewhere.
    EXPECT_EQ(b.GetTransparentColor(), Red);

    auto mask = b.CreateTransparencyMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetPixelFormat(), PixelFormat::Bits1);
    // A set bit marks a transparent pixel. 0xE0 keeps the three bits that are pixels and drops the
    // padding; x = 2 is the third bit from the top, 0x20.
    EXPECT_EQ(mask->ScanLine(0)[0] & 0xE0, 0x20);  // only x = 2 of the top row
    EXPECT_EQ(mask->ScanLine(1)[0] & 0xE0, 0x80);  // only x = 0 of the bottom row

    // Setting a colour also switches the mode to Fixed. The top row is green, green, red, so its
    // mask becomes 0xC0.
    b.SetTransparentColor(Green);
    EXPECT_EQ(b.GetTransparentMode(), TransparentMode::Fixed);
    mask = b.CreateTransparencyMask();
    EXPECT_EQ(mask->ScanLine(0)[0] & 0xE0, 0xC0);

    EXPECT_EQ(Bitmap().CreateTransparencyMask(), nullptr);
}

TEST(Bitmap, CopyTakesPixelsAndModeButNotTheTransparentSwitch) {
    Bitmap source(2, 2, PixelFormat::Bits8);
    source.SetPixel(1, 1, Red);
    source.SetTransparent(true);
    source.SetTransparentColor(Red);
    Bitmap copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetPixelFormat(), PixelFormat::Bits8);
    EXPECT_EQ(copy.GetPixel(1, 1), Red);
    // The bottom left pixel of the copy is white, so an answer of red shows that the fixed mode
    // and its colour were both copied.
    EXPECT_EQ(copy.GetTransparentColor(), Red);
    EXPECT_FALSE(copy.GetTransparent());
    // Independent storage.
    source.SetPixel(1, 1, Blue);
    EXPECT_EQ(copy.GetPixel(1, 1), Red);
}

TEST(Bitmap, FloodFillPaintsTheConnectedAreaOnly) {
    Bitmap b(5, 3);
    // The right and bottom edges are exclusive: this covers x = 2 and y = 0 to 2, the full height,
    // leaving no gap for the fill.
    b.FillRect({2, 0, 3, 3}, Black);  // a wall in column 2
    b.FloodFill(1, 1, White, Red);
    EXPECT_EQ(b.GetPixel(0, 0), Red);
    EXPECT_EQ(b.GetPixel(1, 2), Red);
    EXPECT_EQ(b.GetPixel(2, 1), Black);
    EXPECT_EQ(b.GetPixel(3, 1), White);
    // A start outside or on another colour does nothing.
    b.FloodFill(9, 9, White, Blue);
    b.FloodFill(2, 1, White, Blue);
    EXPECT_EQ(b.GetPixel(4, 0), White);

    // A fill colour that an indexed bitmap stores as the surface colour ends all the same.
    Bitmap mono(4, 4, PixelFormat::Bits1);
    // 0xF0F0F0 is stored as white, so painted pixels still look like unpainted ones. A fill that
    // knew its finished pixels only by their changed colour would never stop.
    mono.FloodFill(0, 0, White, 0xF0F0F0);
    EXPECT_EQ(mono.GetPixel(3, 3), White);
}

TEST(Bitmap, FileRoundTripKeepsFormatPaletteAndPixels) {
    for (PixelFormat f : {PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8, PixelFormat::Bits15,
                          PixelFormat::Bits16, PixelFormat::Bits24, PixelFormat::Bits32}) {
        Bitmap b(5, 3, f);
        b.SetPixel(0, 0, Black);
        b.SetPixel(4, 2, Blue);
        b.SetPixel(2, 1, Red);
        MemoryStream stream;
        b.SaveToStream(stream);
        // Saving leaves the position after the written bytes, and loading reads from the current
        // position.
        stream.SetPosition(0);
        Bitmap loaded;
        loaded.LoadFromStream(stream);
        EXPECT_EQ(loaded.GetPixelFormat(), f);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(loaded.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    }
    Bitmap device(2, 2);
    device.SetPixel(1, 0, 0x123456);
    MemoryStream stream;
    device.SaveToStream(stream);
    stream.SetPosition(0);
    Bitmap loaded;
    loaded.LoadFromStream(stream);
    // Device does not survive a file: the pixels are saved at 32 bits and come back in that
    // format, with their colours unchanged.
    EXPECT_EQ(loaded.GetPixelFormat(), PixelFormat::Bits32);
    EXPECT_EQ(loaded.GetPixel(1, 0), 0x123456u);
}

TEST(Bitmap, RejectsFilesItCannotTake) {
    auto load = [](std::vector<std::uint8_t> bytes) {
        MemoryStream stream(std::move(bytes));
        Bitmap b;
        b.LoadFromStream(stream);
    };
    EXPECT_THROW(load({'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), InvalidGraphic);

    // A header promising a huge bitmap over a few bytes of data.
    Bitmap b(2, 2, PixelFormat::Bits24);
    MemoryStream stream;
    b.SaveToStream(stream);
    std::vector<std::uint8_t> bytes = stream.Bytes();
    // The width is a little-endian field at offset 18, after the 14-byte file header and the
    // 4-byte header size. Its fourth byte is already 0. Two rows of that width at 24 bits would
    // need about 100 MB, and the load must end in InvalidGraphic, not in a failed allocation.
    bytes[18] = 0xFF;
    bytes[19] = 0xFF;
    bytes[20] = 0xFF;  // width 0xFFFFFF
    EXPECT_THROW(load(bytes), InvalidGraphic);
}

TEST(SystemPalettes, DefaultPaletteIsTheEndsOfTheHalftonePalette) {
    const PaletteHandle halftone = MakeSystemHalftonePalette();
    const PaletteHandle standard = MakeSystemDefaultPalette();
    // The counts are asserted first because the loops below index up to entry 255 of one palette
    // and entry 19 of the other.
    ASSERT_EQ(halftone->Count(), 256u);
    ASSERT_EQ(standard->Count(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(standard->Entry(i), halftone->Entry(i));
        EXPECT_EQ(standard->Entry(10 + i), halftone->Entry(246 + i));
    }
    EXPECT_EQ(standard->Entry(0), (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(standard->Entry(8), (PaletteEntry{192, 220, 192, 0}));  // money green
    EXPECT_EQ(standard->Entry(9), (PaletteEntry{166, 202, 240, 0}));  // sky blue
    EXPECT_EQ(standard->Entry(10), (PaletteEntry{255, 251, 240, 0}));  // cream
    EXPECT_EQ(standard->Entry(19), (PaletteEntry{255, 255, 255, 0}));
    // All 256 halftone colours are distinct (a slip in the table would most likely repeat one).
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t j = i + 1; j < 256; ++j) EXPECT_NE(halftone->Entry(i), halftone->Entry(j)) << i << " " << j;
    // Entries 22 and 233 lie in the middle stretch, 10 to 245, that the comparison with the
    // default palette does not reach.
    EXPECT_EQ(halftone->Entry(22), (PaletteEntry{255, 124, 128, 0}));
    EXPECT_EQ(halftone->Entry(233), (PaletteEntry{165, 0, 33, 0}));
}

}  // namespace
}  // namespace quillon
