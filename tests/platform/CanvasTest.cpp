/*
 * Checks how Canvas scales, clips, masks and lays out pixels, by drawing small images and
 * comparing the whole canvas with an expected list. The first tests stretch a shared four-colour
 * bitmap and spell out the expected pixels by hand. The brute force test instead recomputes each
 * pixel with floating-point arithmetic from plain arrays kept beside the bitmaps, so its
 * expectation doesn't depend on the drawing code. The last tests fix the byte order in borrowed
 * memory, the reach of fills and copies, and the sizes the constructor refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/Canvas.h"
#include "platform/core/Errors.h"

namespace quillon {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Red is in the low byte and blue in bits 16 to 23, so 0x0000FF is red.
constexpr std::uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, White = 0xFFFFFF;
// In Rgba32 an opaque pixel has 255 as its fourth byte. A black pixel that was drawn, Opaque(0),
// therefore differs from one that was never touched.
constexpr std::uint32_t R = Opaque(Red), G = Opaque(Green), B = Opaque(Blue), W = Opaque(White);
constexpr std::uint32_t Clear = 0;  // an untouched Rgba32 pixel

// Every pixel of the canvas as a colour value, rows top to bottom.
Pixels PixelsOf(const Canvas& canvas) {
    // Pixel (x, y) ends up at index y * Width() + x, which lets the expected lists below be laid
    // out like the picture itself.
    Pixels pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.PixelAt(x, y));
    return pixels;
}

// A 2 x 2 bitmap in the format:  red   green
//                                blue  white
std::unique_ptr<Bitmap> QuadBitmap(PixelFormat format) {
    // The colours are set in the Device format and converted afterwards, so a test that draws the
    // result depends on SetPixelFormat as well as on the canvas.
    auto bitmap = std::make_unique<Bitmap>(2, 2, PixelFormat::Device);
    bitmap->SetPixel(0, 0, Red);
    bitmap->SetPixel(1, 0, Green);
    bitmap->SetPixel(0, 1, Blue);
    bitmap->SetPixel(1, 1, White);
    bitmap->SetPixelFormat(format);
    return bitmap;
}
// Builds the bitmap for a format on first use and hands out the same one afterwards. The reference
// stays good while the map grows, because the map keeps only pointers, and it is const because
// later tests share the bitmap.
const Bitmap& Quad(PixelFormat format) {
    static std::map<PixelFormat, std::unique_ptr<Bitmap>> made;
    // Indexing inserts a null pointer for a format not seen before, which is what the next line
    // tests for.
    auto& bitmap = made[format];
    if (!bitmap) bitmap = QuadBitmap(format);
    return *bitmap;
}

// One stretch of the quad bitmap. The name becomes part of the test's name, so it must be unique
// within the suite and hold only letters, digits and underscores.
struct ScaleCase {
    const char* name;
    Rect dest;
    Rect clip;  // of a 4 x 4 canvas
    Pixels expected;
};

class CanvasScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, DrawsEachTargetPixelFromTheSourcePixelUnderItsCentre) {
    const ScaleCase& c = GetParam();
    Canvas canvas(4, 4, CanvasLayout::Rgba32);
    // The clip has to be set before drawing, as it limits only what is drawn after it.
    canvas.SetClipRect(c.clip);
    canvas.StretchDraw(c.dest, Quad(PixelFormat::Bits8));
    EXPECT_EQ(PixelsOf(canvas), c.expected);
}

// Right and Bottom are exclusive: {1, 1, 3, 3} covers two columns and two rows.
const Rect Whole{0, 0, 4, 4};

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScaleTest,
    testing::Values(
        ScaleCase{"unscaled", {1, 1, 3, 3}, Whole,
                  {Clear, Clear, Clear, Clear,
                   Clear, R, G, Clear,
                   Clear, B, W, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"twice", {0, 0, 4, 4}, Whole,
                  {R, R, G, G,
                   R, R, G, G,
                   B, B, W, W,
                   B, B, W, W}},
        ScaleCase{"wide_and_flat", {0, 1, 4, 2}, Whole,  // one row from the centre line: row 1
                  {Clear, Clear, Clear, Clear,
                   B, B, W, W,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"three_wide", {0, 0, 3, 2}, Whole,  // centres 0.5, 1.5, 2.5 of 3 -> 0, 1, 1
                  {R, G, G, Clear,
                   B, W, W, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"hanging_off_the_top_left", {-2, -2, 2, 2}, Whole,
                  {W, W, Clear, Clear,
                   W, W, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"hanging_off_the_bottom_right", {3, 3, 5, 5}, Whole,
                  {Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, R}},
        ScaleCase{"clipped", {0, 0, 4, 4}, {1, 1, 3, 4},
                  {Clear, Clear, Clear, Clear,
                   Clear, R, G, Clear,
                   Clear, B, W, Clear,
                   Clear, B, W, Clear}},
        ScaleCase{"clip_outside_the_canvas", {0, 0, 4, 4}, {5, 5, 9, 9},
                  {Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"empty_dest", {2, 2, 2, 4}, Whole,
                  {Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}},
        ScaleCase{"inverted_dest", {4, 4, 0, 0}, Whole,
                  {Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear,
                   Clear, Clear, Clear, Clear}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

class CanvasSourceFormatTest : public testing::TestWithParam<PixelFormat> {};

// Every pixel format a bitmap can have reads back as the colours it was given (all four
// colours survive every format exactly, the 1-bit one aside).
TEST_P(CanvasSourceFormatTest, DrawsTheBitmapsColours) {
    Canvas canvas(2, 2, CanvasLayout::Rgba32);
    // Canvas and bitmap are both 2 x 2, so each pixel maps to its own source pixel and only the
    // colour conversion is tested.
    canvas.StretchDraw(canvas.Bounds(), Quad(GetParam()));
    EXPECT_EQ(PixelsOf(canvas), (Pixels{R, G, B, W}));
}

// Bits1 is left out because two colours can't hold the quad; it has its own test below. The 15-bit
// case needs a full 5-bit channel to widen to 255: a plain shift would turn 31 into 248. Without a
// name function the cases are numbered in this order, so reordering them renames the tests.
INSTANTIATE_TEST_SUITE_P(Formats, CanvasSourceFormatTest,
                         testing::Values(PixelFormat::Device, PixelFormat::Bits4, PixelFormat::Bits8,
                                         PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24,
                                         PixelFormat::Bits32));

// The black pixels must come out as Opaque(0) rather than Clear, which shows that they were drawn
// and not skipped.
TEST(Canvas, OneBitSourceDrawsItsPaletteColours) {
    Bitmap bitmap(3, 1, PixelFormat::Bits1);  // standard palette: black, white
    bitmap.SetPixel(0, 0, 0x000000);
    bitmap.SetPixel(1, 0, White);
    bitmap.SetPixel(2, 0, 0x000000);
    Canvas canvas(3, 1, CanvasLayout::Rgba32);
    canvas.StretchDraw(canvas.Bounds(), bitmap);
    EXPECT_EQ(PixelsOf(canvas), (Pixels{Opaque(0), W, Opaque(0)}));
}

TEST(Canvas, IndexPastThePaletteDrawsBlack) {
    Bitmap bitmap(2, 1, PixelFormat::Bits8);
    // A single entry, red, so index 0 is the only one inside the palette. Its fourth byte is 0,
    // yet the drawn pixel must be opaque.
    bitmap.SetPalette(std::make_unique<Palette>(std::vector<PaletteEntry>{{255, 0, 0, 0}}));
    // Indices are written straight into the row, since SetPixel takes a colour and could not store
    // an index the palette lacks.
    bitmap.ScanLine(0)[0] = 0;
    bitmap.ScanLine(0)[1] = 200;
    Canvas canvas(2, 1, CanvasLayout::Rgba32);
    canvas.StretchDraw(canvas.Bounds(), bitmap);
    EXPECT_EQ(PixelsOf(canvas), (Pixels{R, Opaque(0)}));
}

// A 1-bit mask of the quad's size with a set bit (keep the target) at red and white.
const Bitmap& QuadMask() {
    // Built once, on the first call. The highest bit of a byte is the leftmost pixel, and
    // assigning the whole byte also clears the bits beyond the second pixel.
    static const std::unique_ptr<Bitmap> mask = [] {
        auto m = std::make_unique<Bitmap>(2, 2, PixelFormat::Bits1);
        m->ScanLine(0)[0] = 0x80;  // x 0 of row 0
        m->ScanLine(1)[0] = 0x40;  // x 1 of row 1
        return m;
    }();
    return *mask;
}

TEST(Canvas, MaskedPixelsKeepTheTargetUnscaledAndStretched) {
    // A colour the quad doesn't contain, so a kept pixel can't be mistaken for a drawn one.
    const std::uint32_t k = Opaque(0x123456);
    Canvas canvas(4, 4, CanvasLayout::Rgba32);
    canvas.FillRect(canvas.Bounds(), k);
    canvas.StretchDrawMasked(Rect{0, 0, 2, 2}, Quad(PixelFormat::Bits8), QuadMask());
    EXPECT_EQ(PixelsOf(canvas), (Pixels{k, G, k, k,
                                        B, k, k, k,
                                        k, k, k, k,
                                        k, k, k, k}));
    // Wipes the first drawing, whose green and blue would otherwise show through the masked
    // pixels.
    canvas.FillRect(canvas.Bounds(), k);
    // The mask is stretched by the same mapping as the source: its one bit at (0, 0) now keeps the
    // 2 x 2 block at the top left.
    canvas.StretchDrawMasked(canvas.Bounds(), Quad(PixelFormat::Bits24), QuadMask());
    EXPECT_EQ(PixelsOf(canvas), (Pixels{k, k, G, G,
                                        k, k, G, G,
                                        B, B, k, k,
                                        B, B, k, k}));
}

// A mask of 3 x 2 over a 2 x 2 source is ignored quietly, drawing included, whereas CopyRect
// throws on a size mismatch.
TEST(Canvas, MaskOfAnotherSizeDrawsNothing) {
    Canvas canvas(2, 2, CanvasLayout::Rgba32);
    canvas.StretchDrawMasked(canvas.Bounds(), Quad(PixelFormat::Bits8), Bitmap(3, 2, PixelFormat::Bits1));
    EXPECT_EQ(PixelsOf(canvas), (Pixels{Clear, Clear, Clear, Clear}));
}

// Drawing worked out pixel by pixel from its definition: target pixel (x, y) of dest shows the
// source pixel under its centre, column floor((x - dest.Left + 0.5) x source width / dest width)
// (rows alike), unless that pixel's mask bit is set; pixels outside dest or the clip keep what
// they had, a colour of their own.
struct BruteForceCase {
    const char* name;
    // No width in the cases is a multiple of 8, so each mask row ends in a partly used byte.
    int sourceWidth, sourceHeight;
    Rect dest;
    Rect clip;  // of a 40 x 30 canvas
    CanvasLayout layout;
    bool masked;
    bool indexedRows;  // drawn from IndexedRows, else from an 8-bit Bitmap
};

class CanvasBruteForceTest : public testing::TestWithParam<BruteForceCase> {};

TEST_P(CanvasBruteForceTest, EveryPixelComesFromTheSourcePixelUnderItsCentre) {
    const BruteForceCase& c = GetParam();
    constexpr int CanvasWidth = 40, CanvasHeight = 30;
    // Each canvas pixel gets a different colour: 97 * x + 5 * y repeats only if y moves by 97, and
    // there are 30 rows. The sum stays below 0x10000, so blue is always 0x40 and green at most 15.
    // The one palette entry with that blue, 192, has green 63, so no drawn pixel can pass for
    // background.
    const auto background = [](int x, int y) { return Opaque(static_cast<std::uint32_t>(0x400000 + 97 * x + 5 * y)); };
    // 200 palette colours; indices 200 and up lie past the palette and draw black.
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7), 0});
    const auto colourOf = [&](int index) {
        // Must match the entries above, including the cut of blue to one byte. Index 100 gives red
        // 100, green 155 and blue 700 & 0xFF = 188, that is 0xBC9B64.
        return index < 200 ? Opaque(index | (255 - index) << 8 | (index * 7 & 0xFF) << 16) : Opaque(0);
    };
    Bitmap source(c.sourceWidth, c.sourceHeight, PixelFormat::Bits8);
    source.SetPalette(std::make_unique<Palette>(entries));
    Bitmap mask(c.sourceWidth, c.sourceHeight, PixelFormat::Bits1);
    // Plain copies of what goes into source and mask; the expected pixels are worked out from
    // these, not read back from the bitmaps.
    std::vector<std::uint8_t> indices, maskBits;
    // A fixed start makes every run use the same image, and the unsigned arithmetic below wraps by
    // definition.
    std::uint32_t random = 12345;
    for (int y = 0; y < c.sourceHeight; ++y)
        for (int x = 0; x < c.sourceWidth; ++x) {
            random = random * 1103515245u + 12345u;
            indices.push_back(static_cast<std::uint8_t>(random >> 23));
            // Sparse rows, in which many mask bytes are 0, and dense ones, in which many are 0xFF.
            const bool set = (random >> 13 & 7) == 0;
            // Every third row is inverted, so about seven bits in eight are set there and about
            // one in eight elsewhere.
            maskBits.push_back(y % 3 == 0 ? !set : set);
            source.ScanLine(y)[x] = indices.back();
            mask.SetPixel(x, y, maskBits.back() ? White : 0);
        }

    Canvas canvas(CanvasWidth, CanvasHeight, c.layout);
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) canvas.FillRect(Rect{x, y, x + 1, y + 1}, background(x, y));
    // Only now, because FillRect obeys the clip and the background has to cover the whole canvas.
    canvas.SetClipRect(c.clip);
    const Bitmap* maskUsed = c.masked ? &mask : nullptr;
    if (c.indexedRows) {
        // The rows are packed without padding, so the stride equals the width. The pointer is
        // borrowed from indices, which must not grow or go away before the call ends.
        canvas.StretchDrawIndexed(c.dest,
                                  IndexedRows{indices.data(), c.sourceWidth, c.sourceHeight,
                                              static_cast<std::size_t>(c.sourceWidth), source.GetPalette()},
                                  maskUsed);
    } else if (maskUsed) {
        canvas.StretchDrawMasked(c.dest, source, *maskUsed);
    } else {
        canvas.StretchDraw(c.dest, source);
    }

    const Rect clip = IntersectRect(c.clip, canvas.Bounds());
    const double destWidth = c.dest.Right - c.dest.Left, destHeight = c.dest.Bottom - c.dest.Top;
    Pixels expected;
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            std::uint32_t pixel = background(x, y);
            const bool inside = x >= c.dest.Left && x < c.dest.Right && y >= c.dest.Top && y < c.dest.Bottom &&
                                x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            if (inside) {
                // Inside dest the offset runs from 0.5 to destWidth - 0.5, so the column can't
                // leave the source and needs no clamping. Shrinking 37 columns to 17, the first
                // pixel gives 0.5 * 37 / 17 = 1.09, column 1, and the last 16.5 * 37 / 17 = 35.9,
                // column 35.
                const int sx = static_cast<int>(std::floor((x - c.dest.Left + 0.5) * c.sourceWidth / destWidth));
                const int sy = static_cast<int>(std::floor((y - c.dest.Top + 0.5) * c.sourceHeight / destHeight));
                const std::size_t at = static_cast<std::size_t>(sy) * c.sourceWidth + sx;
                if (!(c.masked && maskBits[at])) pixel = colourOf(indices[at]);
            }
            expected.push_back(pixel);
        }
    EXPECT_EQ(PixelsOf(canvas), expected);
}

// Has to agree with CanvasWidth and CanvasHeight in the test above.
const Rect WholeCanvas{0, 0, 40, 30};
constexpr CanvasLayout Rgba = CanvasLayout::Rgba32, Rgb = CanvasLayout::Rgb24;

// The ratios cover 1, 2, 3, uneven enlargement, shrinking, and both at once. In
// unscaled_clipped_masked the clip leaves source columns 2 to 33, so the mask is read from the
// middle of one byte, across three whole ones, into part of a fifth.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasBruteForceTest,
    testing::Values(
        BruteForceCase{"unscaled", 17, 9, {3, 4, 20, 13}, WholeCanvas, Rgba, false, true},
        BruteForceCase{"unscaled_masked", 17, 9, {3, 4, 20, 13}, WholeCanvas, Rgba, true, true},
        BruteForceCase{"unscaled_rgb", 17, 9, {3, 4, 20, 13}, WholeCanvas, Rgb, false, false},
        BruteForceCase{"unscaled_clipped_masked_rgb", 17, 9, {3, 4, 20, 13}, {5, 5, 18, 12}, Rgb, true, false},
        BruteForceCase{"unscaled_clipped_masked", 35, 9, {3, 4, 38, 13}, {5, 5, 37, 12}, Rgba, true, true},
        BruteForceCase{"twice", 17, 9, {1, 2, 35, 20}, WholeCanvas, Rgba, false, true},
        BruteForceCase{"twice_masked_bitmap", 17, 9, {1, 2, 35, 20}, WholeCanvas, Rgba, true, false},
        BruteForceCase{"three_times_off_the_top_left", 13, 11, {-5, -7, 34, 26}, WholeCanvas, Rgba, true, true},
        BruteForceCase{"odd_ratio_rgb_masked", 13, 11, {2, 1, 39, 28}, WholeCanvas, Rgb, true, true},
        BruteForceCase{"odd_ratio_clipped", 13, 11, {2, 1, 39, 28}, {7, 3, 31, 19}, Rgba, false, false},
        BruteForceCase{"shrunk", 37, 29, {4, 3, 21, 16}, WholeCanvas, Rgba, false, true},
        BruteForceCase{"shrunk_masked_rgb", 37, 29, {4, 3, 21, 16}, WholeCanvas, Rgb, true, false},
        BruteForceCase{"wider_and_flatter", 9, 24, {0, 5, 40, 12}, WholeCanvas, Rgba, true, true},
        BruteForceCase{"off_the_bottom_right", 9, 8, {25, 20, 52, 44}, {0, 0, 38, 29}, Rgba, false, true}),
    [](const testing::TestParamInfo<BruteForceCase>& info) { return std::string(info.param.name); });

// The byte layouts the window code relies on, over borrowed memory with padded rows.
TEST(Canvas, BorrowedRowsHoldRedGreenBlueAndAlphaBytes) {
    // Each stride is one byte more than two pixels need: 2 * 4 + 1 = 9 and 2 * 3 + 1 = 7. The
    // trailing 0xEE is that spare byte, which drawing must leave alone.
    struct Layout {
        CanvasLayout layout;
        std::size_t stride;
        std::vector<std::uint8_t> row0, row1;
    };
    const std::vector<Layout> layouts = {
        {CanvasLayout::Rgba32, 9, {255, 0, 0, 255, 0, 255, 0, 255, 0xEE}, {0, 0, 255, 255, 255, 255, 255, 255, 0xEE}},
        {CanvasLayout::Rgb24, 7, {255, 0, 0, 0, 255, 0, 0xEE}, {0, 0, 255, 255, 255, 255, 0xEE}},
    };
    for (const Layout& l : layouts) {
        std::vector<std::uint8_t> memory(2 * l.stride, 0xEE);
        Canvas canvas(memory.data(), 2, 2, l.stride, l.layout);
        canvas.StretchDraw(canvas.Bounds(), Quad(PixelFormat::Bits8));
        EXPECT_EQ(std::vector<std::uint8_t>(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(l.stride)), l.row0);
        // The second row must start at the stride, not right after the last pixel of the first.
        EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + static_cast<std::ptrdiff_t>(l.stride), memory.end()), l.row1);
    }
}

TEST(Canvas, FillAndCopyStayInsideTheClip) {
    Canvas screen(3, 1, CanvasLayout::Rgba32), saved(3, 1, CanvasLayout::Rgba32);
    saved.FillRect(saved.Bounds(), B);
    screen.SetClipRect(Rect{1, 0, 2, 1});
    // The rectangle reaches past the canvas on all sides, yet only column 1, the clip, may change.
    screen.FillRect(Rect{-5, -5, 9, 9}, R);
    EXPECT_EQ(PixelsOf(screen), (Pixels{Clear, R, Clear}));
    // Without this the copy would reach column 1 alone and column 0 would stay Clear.
    screen.ResetClipRect();
    // Copies between equal coordinates. Column 2 is blue in saved but lies outside the rectangle,
    // so it stays Clear.
    screen.CopyRect(Rect{0, 0, 2, 1}, saved);
    EXPECT_EQ(PixelsOf(screen), (Pixels{B, B, Clear}));
    Canvas other(2, 1, CanvasLayout::Rgba32);
    // The two canvases differ in width, 3 against 2, and the copy is refused instead of being cut
    // to fit.
    EXPECT_THROW(screen.CopyRect(screen.Bounds(), other), InvalidGraphicOperation);
}

// Each constructor call breaks one rule: a negative width, a stride shorter than a row (3 pixels
// of 4 bytes against 8), and null memory for a canvas that has pixels.
TEST(Canvas, RefusesImpossibleSizes) {
    std::uint8_t memory[8] = {};
    EXPECT_THROW(Canvas(-1, 2, CanvasLayout::Rgba32), InvalidGraphic);
    EXPECT_THROW(Canvas(memory, 3, 1, 8, CanvasLayout::Rgba32), InvalidGraphic);  // a row needs 12 bytes
    EXPECT_THROW(Canvas(nullptr, 1, 1, 4, CanvasLayout::Rgba32), InvalidGraphic);
}

}  // namespace
}  // namespace quillon
