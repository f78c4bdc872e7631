/*
 * Checks how a GIF image is painted, masked, dithered, rendered to a bitmap, given a palette and
 * copied through the clipboard. A test either describes a small GIF as a TestGif and loads it with
 * LoadTestGif, or puts a single frame into a TGIFImage by hand when it needs control over each
 * index. It then sets the draw flags and the canvas fill, since the expected pixels depend on
 * both, calls the image and reads the canvas, bitmap, mask or palette back. Drawing, bad input and
 * palettes are tables of cases with one test body each, and dithering is compared with a separate
 * calculation made here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gif/GIFDefaults.h"
#include "gif/GIFMessages.h"
#include "reduce/GIFException.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "tests/gif/DrawFixtures.h"

namespace quillon::test {
namespace {

// Indices 0 to 3 of the global table are red, green, blue and white.
const Colours Rgbw = {Red, Green, Blue, White};

// red   green
// blue  white
TestGif Quad() { return {2, 2, Rgbw, {{0, 0, 2, 2, {0, 1, 2, 3}}}}; }

// Index 1 (green) is transparent:  red    [1]
//                                  [1]    white
TestGif TransparentQuad() {
    TestGif gif{2, 2, Rgbw, {{0, 0, 2, 2, {0, 1, 1, 3}}}};
    gif.frames[0].transparent = 1;
    return gif;
}

// One row of the drawing table: the GIF, the target as it is before drawing and the pixels wanted
// afterwards. expected lists canvasWidth x canvasHeight colours row by row, including those
// outside rect, so a pixel painted beyond the rectangle fails the case.
struct DrawCase {
    const char* name;
    TestGif gif;
    std::uint16_t flags;  // DrawFlags
    int canvasWidth, canvasHeight;
    std::uint32_t canvasFill;
    // Left, top, right and bottom, the last two exclusive: {1, 1, 5, 3} covers 4 x 2 pixels.
    Rect rect;
    Colours expected;
};

// Without the Tile bit the GIF is stretched to the rectangle. The Transparent bit makes no
// difference to a frame that has no transparent index, so the opaque cases use it too.
constexpr std::uint16_t Plain = drawflag::Transparent;
constexpr std::uint16_t Tiled = drawflag::Transparent | drawflag::Tile;

class DrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, PaintsTheFirstFrameIntoTheRectangle) {
    const DrawCase& c = GetParam();
    Loaded loaded;
    LoadTestGif(loaded, c.gif);
    // Has to be set before Draw, whose choice between stretching and tiling, and between masked
    // and opaque painting, depends on it.
    loaded.image.DrawFlags = c.flags;
    Canvas canvas(c.canvasWidth, c.canvasHeight, CanvasLayout::Rgba32);
    // The fill shows which pixels Draw left alone: K where nothing was painted, R where a
    // transparent pixel let the target through.
    canvas.FillRect(canvas.Bounds(), c.canvasFill);
    loaded.image.Draw(canvas, c.rect);
    EXPECT_EQ(PixelsOf(canvas), c.expected);
}

// The rectangle stands for the whole GIF screen, not for the frame. In {1, 1, 5, 3} a 4 x 2 screen
// keeps its size, so a frame at left 2 lands in columns 1 + 2 = 3 and 4 of rows 1 and 2. Tiling a
// screen 2 pixels wide into a rectangle 5 wide gives two full copies and a third cut to one
// column. The names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTest,
    testing::Values(
        DrawCase{"stretched_to_twice_its_size", Quad(), Plain, 4, 4, K, {0, 0, 4, 4},
                 {R, R, G, G,
                  R, R, G, G,
                  B, B, W, W,
                  B, B, W, W}},
        DrawCase{"tiled_and_cut_at_the_rectangle", Quad(), Tiled, 5, 4, K, {0, 0, 5, 3},
                 {R, G, R, G, R,
                  B, W, B, W, B,
                  R, G, R, G, R,
                  K, K, K, K, K}},
        // The copies start at rect left + frame left + i x screen width: 1 + 1, 1 + 1 + 3.
        DrawCase{"tiled_frame_keeps_its_offset", {3, 1, Rgbw, {{1, 0, 1, 1, {0}}}}, Tiled, 8, 1, K, {1, 0, 8, 1},
                 {K, K, R, K, K, R, K, K}},
        DrawCase{"transparent_over_red", TransparentQuad(), Plain, 2, 2, R, {0, 0, 2, 2},
                 {R, R,
                  R, W}},
        DrawCase{"transparent_over_red_stretched", TransparentQuad(), Plain, 4, 4, R, {0, 0, 4, 4},
                 {R, R, R, R,
                  R, R, R, R,
                  R, R, W, W,
                  R, R, W, W}},
        DrawCase{"transparent_over_red_tiled", TransparentQuad(), Tiled, 3, 2, R, {0, 0, 3, 2},
                 {R, R, R,
                  R, W, R}},
        DrawCase{"transparency_off_draws_the_index_colour", TransparentQuad(), 0, 2, 2, R, {0, 0, 2, 2},
                 {R, G,
                  G, W}},
        DrawCase{"frame_on_the_right_half", {4, 2, Rgbw, {{2, 0, 2, 2, {1, 2, 2, 1}}}}, Plain, 8, 4, K, {0, 0, 8, 4},
                 {K, K, K, K, G, G, B, B,
                  K, K, K, K, G, G, B, B,
                  K, K, K, K, B, B, G, G,
                  K, K, K, K, B, B, G, G}},
        DrawCase{"frame_on_the_right_half_of_an_offset_rectangle", {4, 2, Rgbw, {{2, 0, 2, 2, {1, 2, 2, 1}}}},
                 Plain, 6, 3, K, {1, 1, 5, 3},
                 {K, K, K, K, K, K,
                  K, K, K, G, B, K,
                  K, K, K, B, G, K}},
        // Proportional placement rounds to the nearest pixel: left 1 x 5 / 3 = 1.67 -> 2,
        // right 2 x 5 / 3 = 3.33 -> 3.
        DrawCase{"placement_rounds_to_nearest", {3, 1, Rgbw, {{1, 0, 1, 1, {2}}}}, Plain, 5, 1, K, {0, 0, 5, 1},
                 {K, K, B, K, K}},
        DrawCase{"no_frames_draws_nothing", {2, 2, Rgbw, {}}, Plain, 2, 1, K, {0, 0, 2, 1}, {K, K}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Malformed files: drawn without touching memory outside any buffer (the sanitizer build
// checks that), with the outcome our rules give.
struct BadInputCase {
    const char* name;
    TestGif gif;
    Colours expected;     // a 3 x 1 canvas, black before drawing, the screen drawn unscaled at (0, 0)
    const char* error;    // the message Draw fails with, or null
    const char* warning;  // a warning loading reports, or null
};

class DrawBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(DrawBadInputTest, DrawsWhatLiesOnTheScreenOrFailsCleanly) {
    const BadInputCase& c = GetParam();
    Loaded loaded;
    LoadTestGif(loaded, c.gif);
    // Loading reports such problems as warnings and still delivers an image, so the drawing checks
    // below run in these cases too.
    if (c.warning) {
        EXPECT_NE(std::find(loaded.warnings.begin(), loaded.warnings.end(), c.warning), loaded.warnings.end());
    }
    TGIFImage& image = loaded.image;
    Canvas canvas(3, 1, CanvasLayout::Rgba32);
    canvas.FillRect(canvas.Bounds(), K);
    // A rectangle of the screen's own size keeps the scale at 1, so the expected colours can be
    // read straight from the frame's pixels.
    const Rect screen{0, 0, image.GetWidth(), image.GetHeight()};
    if (c.error) {
        try {
            image.Draw(canvas, screen);
            // FAIL returns from the test body, so the checks after the catch run only once Draw
            // has thrown.
            FAIL() << "no error";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // Both flags must be down again once the exception has left Draw, or the image would still
        // count as being in the middle of a draw or a palette request.
        EXPECT_FALSE(image.InDraw);
        EXPECT_FALSE(image.InGetPalette);
    } else {
        image.Draw(canvas, screen);
    }
    // This is compared after a failure as well. The failing case expects K everywhere, so Draw has
    // to find the error before it paints anything.
    EXPECT_EQ(PixelsOf(canvas), c.expected);
}

// For the frame hanging over the edge, index 2 at x = 1 gives blue, while index 0 at x = 2 lies
// outside the screen of width 2 and leaves K although the canvas has a pixel there. A transparent
// index of 200 in a table of two colours matches no pixel, so that frame is drawn as if it were
// opaque.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawBadInputTest,
    testing::Values(
        // The screen is 2 x 1 on a 3 x 1 canvas: what sticks out stays off the canvas.
        BadInputCase{"frame_larger_than_the_screen", {2, 1, Rgbw, {{0, 0, 3, 1, {0, 1, 2}}}}, {R, G, K}, nullptr,
                     nullptr},
        BadInputCase{"frame_off_the_screen", {2, 1, Rgbw, {{5, 0, 1, 1, {0}}}}, {K, K, K}, nullptr, nullptr},
        BadInputCase{"frame_hanging_over_the_right_edge", {2, 1, Rgbw, {{1, 0, 2, 1, {2, 0}}}}, {K, B, K}, nullptr,
                     nullptr},
        BadInputCase{"no_colour_table_at_all", {2, 1, {}, {{0, 0, 2, 1, {0, 1}}}}, {K, K, K}, gifmsg::NoColorTable,
                     nullptr},
        BadInputCase{"transparent_index_beyond_the_table", {3, 1, {Red, Green}, {{0, 0, 3, 1, {0, 1, 0}, {}, 200}}},
                     {R, G, R}, nullptr, nullptr},
        BadInputCase{"index_beyond_the_table_draws_black", {3, 1, {Red, Green}, {{0, 0, 3, 1, {0, 3, 1}}}},
                     {R, K, G}, nullptr, nullptr},
        // The reader gives a frame of width 0 the screen's size; no data leaves its pixels 0.
        BadInputCase{"zero_width_frame", {2, 1, Rgbw, {{0, 0, 0, 1, {}}}}, {R, R, K}, nullptr,
                     gifmsg::ImageExceedsScreen},
        BadInputCase{"zero_sized_screen_and_frame", {0, 0, Rgbw, {{0, 0, 0, 0, {}}}}, {K, K, K}, nullptr,
                     gifmsg::ImageExceedsScreen}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

// A mask pixel is White exactly where the frame holds the transparent index. The comparison works
// in both directions, so a stray mark fails just as an absent one does. EnsureMask has to come
// first, since it supplies MaskHandle and leaves MaskStale false.
TEST(DrawMask, MarksExactlyThePixelsOfTheTransparentIndexAcrossRowPadding) {
    // 17 pixels wide, so that each row's bits run past the first 16-bit unit.
    TestFrame frame{0, 0, 17, 2, {}};
    // i = 16 is the last pixel of row 0, whose bit is the first beyond the 16-bit unit, and it is
    // transparent. The pixel below it, i = 33, gets index 33 % 2 = 1 and is not, so the
    // seventeenth bit is tested both set and clear. The remaining transparent pixels are the
    // multiples of 5, which fall on different columns in the two rows.
    for (int i = 0; i < 34; ++i) frame.pixels.push_back(i % 5 == 0 || i == 16 ? 2u : unsigned(i % 2));
    frame.transparent = 2;
    Loaded loaded;
    LoadTestGif(loaded, {17, 2, Rgbw, {frame}});
    TGIFSubImage& f = *loaded.image.Frames.Frame(0);
    ASSERT_TRUE(f.EnsureMask());
    ASSERT_NE(f.MaskHandle, nullptr);
    EXPECT_FALSE(f.MaskStale);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 17; ++x)
            EXPECT_EQ(f.MaskHandle->GetPixel(x, y) == White, frame.pixels[y * 17 + x] == 2) << x << ',' << y;
}

// Every pattern of transparent pixels within a mask byte, the others being indices that differ
// from the transparent one in a single bit, in all bits or in all bits but one.
TEST(DrawMask, MarksEveryPatternOfEightPixelsAmongNearMisses) {
    // With 256 rows each value of a mask byte has a row of its own, and 16 columns put two such
    // bytes side by side.
    constexpr int Width = 16, Height = 256;
    // These are the ends of the unsigned and of the signed byte range.
    for (const int transparent : {0x00, 0x7F, 0x80, 0xFF}) {
        const std::uint8_t t = static_cast<std::uint8_t>(transparent);
        // For t = 0x7F these are 0xFF, 0x7E, 0x00 and 0x80. A comparison that ignored the top bit,
        // for instance, would mistake 0xFF for 0x7F and mark too many pixels.
        const std::uint8_t nearMisses[4] = {static_cast<std::uint8_t>(t ^ 0x80), static_cast<std::uint8_t>(t ^ 0x01),
                                            static_cast<std::uint8_t>(t ^ 0x7F), static_cast<std::uint8_t>(t ^ 0xFF)};
        TGIFImage image;
        auto owned = std::make_unique<TGIFSubImage>(&image);
        // The reference is taken before AddFrame receives the pointer. Moving a unique_ptr does
        // not move the frame itself, so the reference stays good for as long as the image keeps
        // the frame.
        TGIFSubImage& frame = *owned;
        image.AddFrame(std::move(owned));
        frame.SetBounds(0, 0, Width, Height);
        // A full grey table, index 0xAB being 0xABABAB, gives each of the 256 indices a colour, so
        // no near miss falls outside the table.
        for (TColor i = 0; i < 256; ++i) frame.LocalColorMap.Append(i * 0x010101);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // Row y holds pattern y in its first byte and the reversed pattern in its second.
                const bool set = x < 8 ? (y >> (7 - x)) & 1 : (y >> (x - 8)) & 1;
                // Row 5 is pattern 00000101: columns 5 and 7 of the first byte are transparent,
                // and in the mirrored second byte columns 8 and 10. The other pixels rotate
                // through the four near misses with x + y, so horizontal and vertical neighbours
                // get different ones.
                frame.RowPointer(y)[x] = set ? t : nearMisses[(x + y) % 4];
            }
        // Flag and index are set while the test still owns the extension; Add takes ownership, and
        // control is null afterwards.
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(t);
        frame.ExtensionList.Add(std::move(control));
        ASSERT_TRUE(frame.EnsureMask());
        // Row 0 must give an entirely unmarked row and row 255 an entirely marked one. The
        // assertion stops at the first wrong pixel, which keeps a broken mask from printing
        // thousands of failures.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(frame.MaskHandle->GetPixel(x, y) == White, frame.PixelAt(x, y) == t)
                    << "transparent " << transparent << ", pixel " << x << ',' << y;
    }
}

// The control extension names index 3 as transparent, but the pixels use only 0, 1 and 2.
// EnsureMask then returns false and leaves MaskHandle null, which means that there is nothing to
// mask out and is not an error. Draw has to cope with the null mask and paint the four pixels as
// they are.
TEST(DrawMask, NoMaskWhenNoPixelCarriesTheTransparentIndex) {
    TestGif gif = TransparentQuad();
    gif.frames[0].transparent = 3;
    gif.frames[0].pixels = {0, 1, 2, 0};
    Loaded loaded;
    LoadTestGif(loaded, gif);
    TGIFSubImage& frame = *loaded.image.Frames.Frame(0);
    // HasTransparency follows the control extension and not the pixels, so it alone does not tell
    // whether a mask exists.
    EXPECT_TRUE(frame.HasTransparency);
    EXPECT_FALSE(frame.EnsureMask());
    EXPECT_EQ(frame.MaskHandle, nullptr);
    Canvas canvas(2, 2, CanvasLayout::Rgba32);
    loaded.image.Draw(canvas, canvas.Bounds());
    EXPECT_EQ(PixelsOf(canvas), (Colours{R, G, B, R}));
}

// Draw itself has to notice that the mask is out of date, because the test does not call
// EnsureMask again after the change. With index 0 transparent, the pixels 0, 1, 1, 3 give K, G, G,
// W; the mask made for index 1 would give R, K, K, W.
TEST(DrawMask, ChangingTheTransparentIndexRebuildsTheMask) {
    Loaded loaded;
    LoadTestGif(loaded, TransparentQuad());
    TGIFSubImage& frame = *loaded.image.Frames.Frame(0);
    // Builds the mask for index 1, so that there is an old one to replace.
    ASSERT_TRUE(frame.EnsureMask());
    frame.ControlExtension->SetTransparentIndex(0);
    Canvas canvas(2, 2, CanvasLayout::Rgba32);
    canvas.FillRect(canvas.Bounds(), K);
    loaded.image.Draw(canvas, canvas.Bounds());
    EXPECT_EQ(PixelsOf(canvas), (Colours{K, G, G, W}));
}

// A canvas calls OnChange while the image is still inside Draw, so a handler that draws the same
// image enters Draw a second time. That inner call must return without painting and without
// disturbing the outer one.
TEST(Draw, NestedDrawDoesNothing) {
    Loaded loaded;
    LoadTestGif(loaded, Quad());
    Canvas outer(2, 2, CanvasLayout::Rgba32), inner(2, 2, CanvasLayout::Rgba32);
    int nestedCalls = 0;
    outer.OnChange = [&](const Canvas&) {
        ++nestedCalls;
        loaded.image.Draw(inner, inner.Bounds());
    };
    loaded.image.Draw(outer, outer.Bounds());
    // Without this count the check on the inner canvas would also pass if the handler had never
    // run. It also shows that one Draw reports a single change.
    EXPECT_EQ(nestedCalls, 1);
    EXPECT_EQ(PixelsOf(outer), (Colours{R, G, B, W}));
    // Clear is what a canvas holds before anything is painted on it.
    EXPECT_EQ(PixelsOf(inner), (Colours{Clear, Clear, Clear, Clear}));
    // The guard is down again afterwards.
    outer.OnChange = nullptr;
    loaded.image.Draw(inner, inner.Bounds());
    EXPECT_EQ(PixelsOf(inner), (Colours{R, G, B, W}));
}

// The frame is one pixel wide and 70 rows high, enough for three progress steps. The last row has
// a colour of its own, which shows that rendering goes on to the end after the last Running report
// at row 64.
TEST(FrameBitmap, RenderedOnceWithRenderingProgressEvery32Rows) {
    TestFrame tall{0, 0, 1, 70, std::vector<unsigned>(70, 1)};
    tall.pixels[69] = 2;
    Loaded loaded;
    LoadTestGif(loaded, {1, 70, Rgbw, {tall}});
    // One progress call, reduced to the values that change between calls. The defaulted comparison
    // lets the whole list be compared at once, order included.
    struct Report {
        ProgressStage stage;
        int percent;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    // The sender is the frame and not the image, although the handler is installed on the image.
    // The handler must be in place before GetFrameBitmap, which does the rendering and so the
    // reporting.
    loaded.image.OnProgress = [&](const Object* sender, ProgressStage stage, int percent, bool, const Rect&,
                                  const std::string& message) {
        EXPECT_EQ(sender, loaded.image.Frames.Frame(0));
        EXPECT_EQ(message, "Rendering...");
        reports.push_back({stage, percent});
    };
    TGIFSubImage& frame = *loaded.image.Frames.Frame(0);
    Bitmap* rendered = frame.GetFrameBitmap();
    ASSERT_NE(rendered, nullptr);
    // The reports are compared after this second call, so rendering again would also show up there
    // as a second series.
    EXPECT_EQ(frame.GetFrameBitmap(), rendered);  // kept, not rendered again
    EXPECT_EQ(rendered->GetPixelFormat(), PixelFormat::Bits8);
    EXPECT_EQ(rendered->GetPixel(0, 0), Green);
    EXPECT_EQ(rendered->GetPixel(0, 69), Blue);
    // Rows 0, 32 and 64 of 70: 0 %, 45.7 % and 91.4 %.
    EXPECT_EQ(reports, (std::vector<Report>{{ProgressStage::Starting, 0},
                                            {ProgressStage::Running, 0},
                                            {ProgressStage::Running, 46},
                                            {ProgressStage::Running, 91},
                                            {ProgressStage::Ending, 100}}));
}

struct PaletteCase {
    const char* name;
    TestGif gif;
    Colours expected;  // the palette's first entries
};

// Runs one body over the choice of colour table: the global one, or the first frame's own when
// there is no global one.
class PaletteTest : public testing::TestWithParam<PaletteCase> {};

// Callers may hold on to the pointer between calls, so asking twice has to give the same object
// and not an equal copy.
TEST_P(PaletteTest, GetPaletteIsStableAndTakesTheRightTable) {
    const PaletteCase& c = GetParam();
    Loaded loaded;
    LoadTestGif(loaded, c.gif);
    const Palette* first = loaded.image.GetPalette();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loaded.image.GetPalette(), first);
    // The palette may have more entries than the table has colours, so only the first ones are
    // compared.
    ASSERT_GE(first->Count(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const PaletteEntry& e = first->Entry(i);
        // Packs the entry the way the colours are written, red in the lowest byte: an entry of 0,
        // 0, 255 becomes 255 << 16, which is Blue.
        EXPECT_EQ(e.Red | e.Green << 8 | e.Blue << 16, c.expected[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteTest,
    testing::Values(PaletteCase{"global_table", Quad(), Rgbw},
                    PaletteCase{"local_table_of_frame_0", {1, 1, {}, {{0, 0, 1, 1, {0}, {Blue, Green}}}}, {Blue, Green}},
                    PaletteCase{"global_before_local", {1, 1, {White}, {{0, 0, 1, 1, {0}, {Blue, Green}}}}, {White}}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

// The second attempt shows that the failure leaves nothing behind that would turn the next call
// into a null result or a different error. An image with no frames is a separate case: it has no
// palette, returns null and does not throw.
TEST(Palette, ImageWithoutAnyColourTableFailsEveryTime) {
    Loaded loaded;
    LoadTestGif(loaded, {1, 1, {}, {{0, 0, 1, 1, {0}}}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            loaded.image.GetPalette();
            FAIL() << "no error";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), gifmsg::NoColorTable);
        }
    }
    TGIFImage empty;
    EXPECT_EQ(empty.GetPalette(), nullptr);
}

// A frame without a table of its own in an image without a global one borrows frame 0's table.
TEST(Palette, FrameWithoutTablesBorrowsTheFirstFramesTable) {
    Loaded loaded;
    // Frame 0 has the table red, blue; frame 1 has none, and neither has the screen.
    LoadTestGif(loaded, {1, 1, {}, {{0, 0, 1, 1, {1}, {Red, Blue}}, {0, 0, 1, 1, {0}}}});
    const Palette* palette = loaded.image.Frames.Frame(1)->FramePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Entry(0), (PaletteEntry{255, 0, 0, PaletteNoCollapse}));
}

// Whether the display has a palette can decide the answer: 0x060F gives false without one and true
// with one. Dither asks for the web palette on either kind of display, while 0x000F does not get
// it even on a paletted one.
TEST(Palette, WebPaletteOnlyWhenAskedForOrOnAPalettedDisplay) {
    struct Row {
        std::uint16_t flags;
        bool paletted;
        bool expected;
    };
    for (const Row& row : {Row{0x060F, false, false}, Row{0x060F, true, true}, Row{drawflag::Dither, false, true},
                           Row{0x000F, true, false}}) {
        EXPECT_EQ(UsesWebPalette(row.flags, row.paletted), row.expected) << std::hex << row.flags << ' ' << row.paletted;
        // UseWebPalette takes no display argument and goes by the real one, so it can be checked
        // only with the rows that describe that kind of display.
        if (row.paletted != PalettedDisplay) continue;
        TGIFImage image;
        image.DrawFlags = row.flags;
        EXPECT_EQ(image.UseWebPalette(), row.expected) << std::hex << row.flags;
    }
}

// A photo-like frame: a 256-colour table of smooth ramps, and a flat block of a colour between
// two web colours. Rendered in the web palette, every pixel is a web colour, and the error
// diffusion keeps each channel's mean close to the source's, where the plain nearest web colour
// would move the flat block's grey from 128 to 102 or 153.
TEST(WebPalette, EveryPixelIsAWebColourAndTheErrorIsDiffused) {
    constexpr int Size = 64;
    TGIFImage image;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, Size, Size);
    // Red rises while green falls and blue climbs at half the pace: entry 100 is red 100, green
    // 155, blue 110.
    for (int i = 0; i < 255; ++i) frame.LocalColorMap.Append(TColor(i) | TColor(255 - i) << 8 | TColor(i / 2 + 60) << 16);
    frame.LocalColorMap.Append(0x808080);  // index 255: the flat grey
    double sourceSum[3] = {};
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // In the left half the index is at most 31 x 4 + 63 = 187, so the grey of index 255
            // appears only in the right half.
            const std::uint8_t index = x < Size / 2 ? static_cast<std::uint8_t>((x * 4 + y) % 255) : 255;
            frame.RowPointer(y)[x] = index;
            const TColor c = frame.LocalColorMap.ColorAt(index);
            for (int ch = 0; ch < 3; ++ch) sourceSum[ch] += (c >> (8 * ch)) & 0xFF;
        }
    image.DrawFlags = drawflag::Dither;

    Canvas canvas(Size, Size, CanvasLayout::Rgba32);
    image.Draw(canvas, canvas.Bounds());
    double outputSum[3] = {};
    std::set<std::uint32_t> greyBlock;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const std::uint32_t c = canvas.PixelAt(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                const int v = (c >> (8 * ch)) & 0xFF;
                // A channel of a web colour is one of 0, 51, 102, 153, 204 and 255, the multiples
                // of 51 that fit in a byte.
                ASSERT_EQ(v % 51, 0) << x << ',' << y;
                outputSum[ch] += v;
            }
            if (x >= Size / 2) greyBlock.insert(c);
        }
    // Rounding, clamping and error lost at the edges keep the means from being equal, hence the
    // tolerance of 2. Painting the grey half in plain 102 would already shift the mean by 26 / 2 =
    // 13 there.
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(outputSum[ch] / (Size * Size), sourceSum[ch] / (Size * Size), 2.0) << ch;
    // No single web colour averages to 128, so the block must mix at least two.
    EXPECT_GE(greyBlock.size(), 2u);
}

// Error diffusion to the web palette worked out from its definition, channel by channel: rows
// alternate direction; a pixel adds to its value (its slot + the error carried along the row + 8)
// div 16, truncated, clamps to 0..255 and takes level (value + 3) div 51; the error e, when not
// 0, goes 7e along the row and 3e, 5e, e into the slots of the next row; an exact channel leaves
// its slot and the waiting errors as they are. Left to right, the k-th pixel of a row that is not
// transparent uses slot k; right to left slot width + 1 - k. Transparent pixels take the nearest
// web colour and move no slot. Returns the colour of every pixel; transparent ones are 0 when
// they keep the target.
Colours WebDitheredByDefinition(const std::vector<std::uint8_t>& indices, int width, int height,
                                const Colours& table, int transparent, bool keepTransparent) {
    Colours result(indices.size());
    std::vector<int> slots[3];
    // The two extra slots leave room at both ends: rows going right start at slot 0 and can end at
    // slot width, rows going left start at width + 1 and can end at 1. The slots live on from row
    // to row, while ahead, below and belowBehind start again at 0.
    for (auto& row : slots) row.assign(static_cast<std::size_t>(width) + 2, 0);
    for (int y = 0; y < height; ++y) {
        const bool leftToRight = y % 2 == 0;
        int ahead[3] = {}, below[3] = {}, belowBehind[3] = {};
        int dithered = 0;
        int slot = leftToRight ? 0 : width + 1;
        for (int n = 0; n < width; ++n) {
            const int x = leftToRight ? n : width - 1 - n;
            const std::uint8_t index = indices[static_cast<std::size_t>(y) * width + x];
            const std::uint32_t colour = index < table.size() ? table[index] : 0;
            std::uint32_t out = Opaque(0);
            for (int ch = 0; ch < 3; ++ch) {
                const int value = static_cast<int>(colour >> (8 * ch) & 0xFF);
                int level;
                if (index == transparent) {
                    level = (value + 3) / 51;
                } else {
                    // Three pixels of 128 at the start of row 0: the first stays 128, takes level
                    // 131 / 51 = 2 and leaves e = 128 - 102 = 26. The second becomes 128 + (7 x 26
                    // + 8) / 16 = 139 with e = 37, the third 128 + (7 x 37 + 8) / 16 = 144 with e
                    // = 42.
                    const int corrected = std::clamp(value + (slots[ch][slot] + ahead[ch] + 8) / 16, 0, 255);
                    level = (corrected + 3) / 51;
                    const int e = corrected - 51 * level;
                    ahead[ch] = 7 * e;
                    if (e != 0) {
                        // The slot's old value has been used above, so it can now take the sum
                        // meant for the next row. With the errors 26, 37 and 42 the third slot
                        // gets 26 + 5 x 37 + 3 x 42 = 337. The order of the three assignments
                        // matters, as each uses the value the next one replaces.
                        slots[ch][slot] = belowBehind[ch] + 3 * e;
                        belowBehind[ch] = below[ch] + 5 * e;
                        below[ch] = e;
                    }
                }
                out |= static_cast<std::uint32_t>(51 * level) << (8 * ch);
            }
            // ahead is not touched for a transparent pixel, so the error crosses a transparent run
            // and reaches the next pixel that is dithered.
            if (index != transparent) {
                ++dithered;
                slot = leftToRight ? dithered : width + 1 - dithered;
            }
            result[static_cast<std::size_t>(y) * width + x] = index == transparent && keepTransparent ? 0 : out;
        }
        // The sum still waiting at the end of the row goes into the slot after the last dithered
        // pixel. What is left in below has no slot and is dropped.
        for (int ch = 0; ch < 3; ++ch) slots[ch][slot] = belowBehind[ch];
    }
    return result;
}

// A photo-like frame with runs of a transparent index, an odd width and indices past its table,
// drawn with and without transparency, against the worked-out diffusion.
TEST(WebPalette, EqualsFloydSteinbergWorkedOutFromItsDefinition) {
    constexpr int Width = 61, Height = 37, Transparent = 77;
    Colours table;
    // 250 colours leave the indices 250 to 255 without an entry, and these have to count as black.
    for (int i = 0; i < 250; ++i) table.push_back(static_cast<std::uint32_t>(i | (255 - i) << 8 | (i * 3 % 256) << 16));
    std::vector<std::uint8_t> indices;
    std::uint32_t random = 99;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same frame on
            // each run. The top three bits add 0 to 7 to the ring number.
            random = random * 1103515245u + 12345u;
            const int ring = ((x - 20) * (x - 20) + (y - 15) * (y - 15)) / 8 + static_cast<int>(random >> 29);
            // Transparent runs are blocks five pixels wide and three rows high. A ring number may
            // also be 77 by itself, which adds scattered transparent pixels.
            indices.push_back(static_cast<std::uint8_t>((x / 5 + y / 3) % 7 == 0 ? Transparent : ring % 256));
        }
    for (const bool transparent : {false, true}) {
        TGIFImage image;
        auto owned = std::make_unique<TGIFSubImage>(&image);
        TGIFSubImage& frame = *owned;
        image.AddFrame(std::move(owned));
        frame.SetBounds(0, 0, Width, Height);
        for (const std::uint32_t colour : table) frame.LocalColorMap.Append(colour);
        for (int y = 0; y < Height; ++y) std::copy_n(indices.begin() + y * Width, Width, frame.RowPointer(y));
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(Transparent);
        frame.ExtensionList.Add(std::move(control));
        // The control extension is there in both rounds and only the flag differs. Without the
        // flag the transparent index is painted in its nearest web colour but still takes no part
        // in the diffusion.
        image.DrawFlags = static_cast<std::uint16_t>(drawflag::Dither | (transparent ? drawflag::Transparent : 0));

        // Left unfilled on purpose: a pixel that keeps the target has to read 0, the value
        // WebDitheredByDefinition returns for it.
        Canvas canvas(Width, Height, CanvasLayout::Rgba32);
        image.Draw(canvas, canvas.Bounds());
        EXPECT_EQ(PixelsOf(canvas), WebDitheredByDefinition(indices, Width, Height, table, Transparent, transparent))
            << (transparent ? "through the mask" : "opaque");
    }
}

// Red and white are web colours themselves, so they leave no error and the result does not depend
// on the diffusion. The fill 0x010203 is not a web colour, so a target pixel that had been
// dithered would be noticed.
TEST(WebPalette, TransparentPixelsAreSteppedOverAndKeepTheTarget) {
    TestGif gif = TransparentQuad();
    Loaded loaded;
    LoadTestGif(loaded, gif);
    loaded.image.DrawFlags = drawflag::Dither | drawflag::Transparent;
    Canvas canvas(2, 2, CanvasLayout::Rgba32);
    canvas.FillRect(canvas.Bounds(), Opaque(0x010203));
    loaded.image.Draw(canvas, canvas.Bounds());
    const std::uint32_t k = Opaque(0x010203);
    EXPECT_EQ(PixelsOf(canvas), (Colours{R, k, k, W}));
}

// The frame's only pixel has the transparent index and still comes out blue, as this bitmap is
// rendered without transparency. Calling twice must return the same bitmap, and SetWidth must make
// the next call render a new one, so the old pointer is not used after it.
TEST(RenderedBitmap, ScreenWithFrameZeroKeptUntilTheImageChanges) {
    Loaded loaded;
    LoadTestGif(loaded, {3, 1, Rgbw, {{1, 0, 1, 1, {2}, {}, 2}}});  // a blue pixel, transparent index 2
    TGIFImage& image = loaded.image;
    Bitmap* rendered = image.RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(image.RenderedBitmap(), rendered);
    // Unstretched and opaque; the rest of the screen is the bitmap's white.
    ASSERT_EQ(rendered->GetWidth(), 3);
    EXPECT_EQ(rendered->GetPixel(0, 0), White);
    EXPECT_EQ(rendered->GetPixel(1, 0), Blue);
    EXPECT_EQ(rendered->GetPixel(2, 0), White);
    image.SetWidth(4);
    ASSERT_NE(image.RenderedBitmap(), nullptr);
    EXPECT_EQ(image.RenderedBitmap()->GetWidth(), 4);
    TGIFImage empty;
    EXPECT_EQ(empty.RenderedBitmap(), nullptr);
}

// A frame that fills the screen lets the result stay an 8-bit bitmap with its palette. GetPalette,
// asked once that bitmap exists, has to return the bitmap's own palette object.
TEST(RenderedBitmap, FrameOfTheScreensSizeIsCopiedWithItsPalette) {
    Loaded loaded;
    LoadTestGif(loaded, Quad());
    const Bitmap* rendered = loaded.image.RenderedBitmap();
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->GetPixelFormat(), PixelFormat::Bits8);
    EXPECT_EQ(rendered->GetPixel(1, 1), White);
    EXPECT_EQ(loaded.image.GetPalette(), rendered->GetPalette());
}

// The second frame has an offset, a smaller size and its own table, so it would not survive a copy
// that kept only the picture. The data also carries a still Picture, in which pixel (2, 0) is
// index 2 of the first frame, blue.
TEST(Clipboard, CopiedImagePastesBackWithTheSameFrames) {
    TestGif gif{3, 2, Rgbw, {{0, 0, 3, 2, {0, 1, 2, 3, 2, 1}}, {1, 1, 2, 1, {1, 0}, {Black, White}}}};
    Loaded loaded;
    LoadTestGif(loaded, gif);
    ClipboardData data;
    loaded.image.SaveToClipboardFormat(data);
    EXPECT_EQ(data.Format, GifClipboardFormat);
    ASSERT_NE(data.Picture, nullptr);
    EXPECT_EQ(data.Picture->GetPixel(2, 0), Blue);

    TGIFImage pasted;
    pasted.LoadFromClipboardFormat(data);
    ASSERT_EQ(pasted.Frames.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TGIFSubImage& a = *loaded.image.Frames.Frame(i);
        const TGIFSubImage& b = *pasted.Frames.Frame(i);
        EXPECT_EQ(a.FrameRect(), b.FrameRect());
        // The sizes must agree before memcmp, which reads that many bytes from both blocks.
        ASSERT_EQ(a.PixelDataSize, b.PixelDataSize);
        EXPECT_EQ(std::memcmp(a.PixelData.get(), b.PixelData.get(), a.PixelDataSize), 0);
    }
}

TEST(Clipboard, PastesABitmapAndRefusesOtherFormats) {
    Bitmap bitmap(2, 1, PixelFormat::Bits24);
    bitmap.SetPixel(0, 0, Red);
    bitmap.SetPixel(1, 0, Green);
    MemoryStream bmp;
    bitmap.SaveToStream(bmp);
    ClipboardData data;
    data.Format = BitmapClipboardFormat;
    // The bitmap travels as the bytes of its saved stream, and pasting turns its 24-bit pixels
    // into a frame that draws the same two colours.
    data.Bytes = bmp.Bytes();
    TGIFImage pasted;
    pasted.LoadFromClipboardFormat(data);
    Canvas canvas(2, 1, CanvasLayout::Rgba32);
    pasted.Draw(canvas, canvas.Bounds());
    EXPECT_EQ(PixelsOf(canvas), (Colours{R, G}));

    // An unknown format and the GIF format without bytes are refused with the same message.
    for (const auto& [format, bytes] : {std::pair<std::string, Bytes>{"text/plain", {1, 2}},
                                        std::pair<std::string, Bytes>{GifClipboardFormat, {}}}) {
        ClipboardData other;
        other.Format = format;
        other.Bytes = bytes;
        try {
            pasted.LoadFromClipboardFormat(other);
            FAIL() << format;
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), gifmsg::UnsupportedClipboardFormat);
        }
    }
}

}  // namespace
}  // namespace quillon::test
