#include "gif/AnimationBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "gif/AnimationPlan.h"
#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "reduce/ColorLookup.h"
#include "reduce/FixedPalettes.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibGif;

constexpr std::uint32_t Clear = 0xFF000000;  // a transparent screen pixel in these tests

struct Control {
    int disposal = 0, delay = 0;
    std::optional<int> transparentIndex;
};

Control ControlOf(const test::GiflibFrame& frame) {
    for (const auto& e : frame.extensions)
        if (e.label == 0xF9 && !e.blocks.empty()) {
            const auto& b = e.blocks[0];
            return Control{(b[0] >> 2) & 7, b[1] | (b[2] << 8), (b[0] & 1) ? std::optional<int>(b[3]) : std::nullopt};
        }
    return {};
}

// Composes the frames as the GIF format describes it (disposal 1 keeps, 2 clears the frame's
// rectangle), written here from the format alone.
std::vector<std::vector<std::uint32_t>> Compose(const GiflibGif& gif) {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(gif.screenWidth) * gif.screenHeight, Clear);
    std::vector<std::vector<std::uint32_t>> shown;
    for (const auto& frame : gif.frames) {
        const Control control = ControlOf(frame);
        const auto& table = frame.localTable ? *frame.localTable : *gif.globalTable;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const int index = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
                if (control.transparentIndex == index) continue;
                const auto& c = table.colors.at(static_cast<std::size_t>(index));
                screen[static_cast<std::size_t>((frame.top + y) * gif.screenWidth + frame.left + x)] =
                    c.red | (c.green << 8) | (static_cast<std::uint32_t>(c.blue) << 16);
            }
        shown.push_back(screen);
        if (control.disposal == 2)
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    screen[static_cast<std::size_t>((frame.top + y) * gif.screenWidth + frame.left + x)] = Clear;
    }
    return shown;
}

// A picture from a screen of colours; Clear pixels become the transparent colour magenta.
std::unique_ptr<Bitmap> PictureOf(const std::vector<std::uint32_t>& pixels, int width) {
    const int height = static_cast<int>(pixels.size()) / width;
    auto bitmap = std::make_unique<Bitmap>(width, height);
    bool transparent = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            transparent |= p == Clear;
            bitmap->SetPixel(x, y, p == Clear ? 0xFF00FF : p);
        }
    if (transparent) {
        bitmap->SetTransparent(true);
        bitmap->SetTransparentColor(0xFF00FF);
    }
    return bitmap;
}

GiflibGif Build(const std::vector<std::vector<std::uint32_t>>& screens, int width, std::uint16_t plays = 0,
                std::uint8_t method = reduction::None, const std::vector<PaletteEntry>& exact = {}) {
    TGIFImage image;
    image.ReductionMethod = method;
    image.ExactColors = exact;
    std::vector<AnimationPicture> pictures;
    for (const auto& screen : screens) pictures.push_back(AnimationPicture{PictureOf(screen, width), 25});
    AssignAnimation(image, pictures, plays);
    MemoryStream stream;
    image.SaveToStream(stream);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return DecodeWithGiflib(bytes);
}

std::vector<std::uint32_t> Filled(int width, int height, std::uint32_t colour) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour);
}

// Screens that each stress one rule, composed back exactly, with the table layout, rectangles and
// disposals the rule calls for.
TEST(AnimationBuilder, ScreensComeBackExactly) {
    constexpr int W = 24, H = 16;
    const auto blue = Filled(W, H, 0xFF0000);
    auto dot = blue;
    dot[5 * W + 7] = 0x00FF00;
    auto cleared = blue;  // a hole that must show through again
    for (int x = 3; x < 9; ++x) cleared[static_cast<std::size_t>(4 * W + x)] = Clear;
    // 200 colours in one screen and 200 others in the next: no table holds both.
    auto many1 = blue, many2 = blue;
    for (int i = 0; i < 200; ++i) {
        many1[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        many2[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(0x100 * (i + 1));
    }
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint32_t>> screens;
        std::size_t frames;
        bool global;
        std::vector<int> disposals;
        std::vector<int> delays;
    };
    const Case cases[] = {
        {"one pixel changes", {blue, dot}, 2, true, {1, 1}, {25, 25}},
        {"a repeated screen adds its time", {blue, blue, dot}, 2, true, {1, 1}, {50, 25}},
        {"pixels turn transparent", {blue, cleared, blue}, 3, true, {2, 1, 1}, {25, 25, 25}},
        {"first screen transparent where the last is not", {cleared, blue}, 2, true, {1, 2}, {25, 25}},
        {"too many colours for one table", {many1, many2}, 2, false, {1, 1}, {25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GiflibGif gif = Build(c.screens, W);
        ASSERT_EQ(gif.frames.size(), c.frames);
        EXPECT_EQ(gif.globalTable.has_value(), c.global);
        std::vector<int> disposals, delays;
        for (const auto& frame : gif.frames) {
            disposals.push_back(ControlOf(frame).disposal);
            delays.push_back(ControlOf(frame).delay);
            EXPECT_EQ(frame.localTable.has_value(), !c.global);
        }
        EXPECT_EQ(disposals, c.disposals);
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, W * H);
        // The screens as shown, once the repeated ones are left out.
        std::vector<std::vector<std::uint32_t>> expected;
        for (const auto& screen : c.screens)
            if (expected.empty() || expected.back() != screen) expected.push_back(screen);
        EXPECT_TRUE(Compose(gif) == expected);
    }
    // A single changed pixel is a one-pixel frame.
    const GiflibGif gif = Build({blue, dot}, W);
    EXPECT_EQ(gif.frames[1].width * gif.frames[1].height, 1);
    EXPECT_EQ(gif.frames[1].left, 7);
    EXPECT_EQ(gif.frames[1].top, 5);
}

// A grey ramp reduced to the 256 greys uses every entry of a table, and a picture that shows
// through needs one more: the least used grey gives way to its nearest, unless the image must
// keep it exact. Worked by hand: 255 is used once, 0 twice, every other grey three times.
TEST(AnimationBuilder, FullReducedTableGivesUpOneColourForTransparency) {
    constexpr int W = 32, H = 25;
    std::vector<std::uint32_t> ramp = Filled(W, H, Clear);
    std::size_t at = 0;
    for (int grey = 0; grey < 256; ++grey) {
        for (int n = 0; n < (grey == 255 ? 1 : grey == 0 ? 2 : 3); ++n) ramp[at++] = 0x010101u * static_cast<std::uint32_t>(grey);
    }
    const auto grey = [](std::uint8_t v) { return PaletteEntry{v, v, v, 0}; };
    struct Case {
        const char* name;
        std::vector<PaletteEntry> exact;
        std::uint32_t gone, instead;
    };
    const Case cases[] = {
        {"the least used grey", {}, 0xFFFFFF, 0xFEFEFE},
        {"the least used grey that need not stay exact", {grey(255)}, 0x000000, 0x010101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ramp blinks: shown, then only what lies beneath.
        const GiflibGif gif = Build({ramp, Filled(W, H, Clear)}, W, 0, reduction::GrayScale, c.exact);
        ASSERT_TRUE(gif.globalTable.has_value());
        std::vector<std::uint32_t> expected = ramp;
        std::replace(expected.begin(), expected.end(), c.gone, c.instead);
        const auto shown = Compose(gif);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[0] == expected);
        EXPECT_TRUE(shown[1] == Filled(W, H, Clear));
    }
}

// A screen that changes, step by step: a patch of new pixels each step, some of them the
// see-through colour (magenta), one step that changes nothing and one that puts back what was.
struct Steps {
    int width = 0, height = 0;
    std::vector<std::vector<std::uint32_t>> screens;
    std::vector<Box> patches;  // where each screen after the first differs from the one before
};

Steps MakeSteps(int width, int height, std::uint32_t seed, bool manyColours) {
    Steps steps{width, height, {}, {}};
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(width * height));
    for (std::uint32_t& p : screen) p = manyColours ? (next() >> 8) & 0xFFFFFF : 0x303030 * ((next() >> 16) % 3);
    steps.screens.push_back(screen);
    const Box boxes[] = {{2, 2, 7, 5}, {0, 0, 3, 3}, {10, 4, 11, 5}, {4, 1, 9, 9}, {0, 0, 1, 1}, {width - 6, height - 4, width, height}};
    for (std::size_t i = 0; i < 12; ++i) {
        const Box& b = boxes[i % std::size(boxes)];
        if (i == 7) {  // the earlier screen again
            screen = steps.screens[steps.screens.size() - 2];
            steps.screens.push_back(screen);
            steps.patches.push_back(Box{0, 0, width, height});
            continue;
        }
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x) {
                std::uint32_t& p = screen[static_cast<std::size_t>(y * width + x)];
                if (i == 4) continue;  // changes nothing
                p = (i % 3 == 2 && (x + y) % 2 == 0) ? Clear : manyColours ? (next() >> 8) & 0xFFFFFF : 0x0000C0 + 0x300000 * (i % 4);
            }
        steps.screens.push_back(screen);
        steps.patches.push_back(b);
    }
    return steps;
}

std::vector<std::uint8_t> FileOf(const Steps& steps, bool asPatches, std::uint8_t method, std::uint8_t dither) {
    TGIFImage image;
    image.ReductionMethod = method;
    image.DitherKind = dither;
    std::vector<AnimationPicture> pictures;
    for (std::size_t i = 0; i < steps.screens.size(); ++i) {
        std::unique_ptr<Bitmap> whole = PictureOf(steps.screens[i], steps.width);
        // Every picture has the one see-through colour, whether it shows or not.
        whole->SetTransparent(true);
        whole->SetTransparentColor(0xFF00FF);
        if (!asPatches || i == 0) {
            pictures.push_back(AnimationPicture{std::move(whole), 25});
            continue;
        }
        const Box& b = steps.patches[i - 1];
        auto part = std::make_unique<Bitmap>(b.Right - b.Left, b.Bottom - b.Top);
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x) part->SetPixel(x - b.Left, y - b.Top, whole->GetPixel(x, y));
        part->SetTransparent(true);
        part->SetTransparentColor(0xFF00FF);
        pictures.push_back(AnimationPicture{std::move(part), 25, b.Left, b.Top});
    }
    AssignAnimation(image, pictures, 0);
    MemoryStream stream;
    image.SaveToStream(stream);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// Pictures given as the rectangles they change make the file the whole pictures make, byte for
// byte, with every kind of colour reduction: a palette built from the pixels (a few colours, or
// thousands that the tree folds), fixed palettes searched by colour or by arithmetic, and error
// diffusion. The file shows the screens (composed here from the format alone).
TEST(AnimationBuilder, ChangedRectanglesMakeTheFileTheWholePicturesMake) {
    struct Case {
        const char* name;
        bool manyColours;
        std::uint8_t method;
        std::uint8_t dither;
    };
    const Case cases[] = {
        {"no reduction", false, reduction::None, 0},
        {"quantized, few colours", false, reduction::Quantize, 0},
        {"quantized, thousands of colours", true, reduction::Quantize, 0},
        {"quantized with system colours", true, reduction::QuantizeWindows, 0},
        {"halftone palette", true, reduction::Windows256, 0},
        {"web palette", true, reduction::Netscape, 0},
        {"grey, diffused", true, reduction::GrayScale, 1},
        {"quantized, diffused", true, reduction::Quantize, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Steps steps = MakeSteps(24, 16, 99, c.manyColours);
        const std::vector<std::uint8_t> whole = FileOf(steps, false, c.method, c.dither);
        EXPECT_TRUE(whole == FileOf(steps, true, c.method, c.dither));
        if (c.method == reduction::None) {
            std::vector<std::vector<std::uint32_t>> expected;
            for (const auto& screen : steps.screens)
                if (expected.empty() || expected.back() != screen) expected.push_back(screen);
            EXPECT_TRUE(Compose(DecodeWithGiflib(whole)) == expected);
        }
    }
}

// Two colours a search by palette answers by whichever of them it meets first: the same key, no
// entry of that key, different nearest entries.
std::pair<std::uint32_t, std::uint32_t> RivalColours(const Palette& palette) {
    const TFastColorLookup search(&palette);
    for (int key = 0; key < 32768; ++key) {
        const auto r = static_cast<std::uint8_t>((key & 31) << 3), g = static_cast<std::uint8_t>(((key >> 5) & 31) << 3),
                   b = static_cast<std::uint8_t>(((key >> 10) & 31) << 3);
        if (!search.RemembersFirstAnswer(r, g, b)) continue;
        for (int d = 1; d < 8; ++d)
            if (search.Nearest(r, g, b) != search.Nearest(static_cast<std::uint8_t>(r + d), g, b))
                return {r | (g << 8) | (static_cast<std::uint32_t>(b) << 16),
                        static_cast<std::uint32_t>(r + d) | (g << 8) | (static_cast<std::uint32_t>(b) << 16)};
    }
    return {0, 0};
}

// Where the search answers a colour by the first colour of its group that a picture shows, a
// pixel that changes can change others far from it; pictures given as their rectangles still
// make the file whole pictures make.
TEST(AnimationBuilder, ChangingTheFirstColourOfAGroupChangesTheOthersToo) {
    const auto [first, second] = RivalColours(*MakeHalftonePalette());
    ASSERT_NE(first, second);
    constexpr int W = 8, H = 4;
    Steps steps{W, H, {}, {}};
    std::vector<std::uint32_t> screen(W * H, 0x000000);
    screen[1] = first;           // met first
    screen[2 * W + 6] = second;  // met later, answered as the first
    steps.screens.push_back(screen);
    for (const std::uint32_t colour : {0x000000u, first, 0xFFFFFFu, second}) {
        screen[1] = colour;
        steps.screens.push_back(screen);
        steps.patches.push_back(Box{1, 0, 2, 1});
    }
    const std::vector<std::uint8_t> whole = FileOf(steps, false, reduction::Windows256, 0);
    EXPECT_TRUE(whole == FileOf(steps, true, reduction::Windows256, 0));
    // The far pixel did change: a frame after the first reaches it.
    const GiflibGif gif = DecodeWithGiflib(whole);
    bool reached = false;
    for (std::size_t i = 1; i < gif.frames.size(); ++i) {
        const auto& frame = gif.frames[i];
        reached |= frame.top <= 2 && frame.top + frame.height > 2 && frame.left <= 6 && frame.left + frame.width > 6;
    }
    EXPECT_TRUE(reached);
}

// A full table gives up its least used colour for the pixels that show through (here white:
// every grey is drawn three times in the first picture, white once), and the file is then the
// one the pictures make with that colour already its nearest: it is gone from what each frame
// draws and from what the frame is drawn onto, so that a pixel that stays as it was is still
// left to show through. The second picture changes two pixels around the white one, given whole
// or as that rectangle.
TEST(AnimationBuilder, AGivenUpColourLeavesTheFileOfPicturesWithoutIt) {
    constexpr int W = 32, H = 25;
    const auto ramp = [](std::uint32_t white) {
        std::vector<std::uint32_t> screen = Filled(W, H, Clear);
        for (std::size_t i = 0; i < 3 * 255; ++i) screen[i] = 0x010101u * static_cast<std::uint32_t>(i / 3);
        screen[3 * 255] = white;
        return screen;
    };
    const auto steps = [&ramp](std::uint32_t white) {
        Steps s{W, H, {ramp(white)}, {Box{20, 21, 32, 25}}};
        std::vector<std::uint32_t> next = s.screens[0];
        next[21 * W + 20] = 0x808080;
        next[24 * W + 31] = 0x808080;
        s.screens.push_back(next);
        return s;
    };
    for (const bool asPatches : {false, true}) {
        SCOPED_TRACE(asPatches ? "as rectangles" : "whole");
        const std::vector<std::uint8_t> file = FileOf(steps(0xFFFFFF), asPatches, reduction::GrayScale, 0);
        EXPECT_TRUE(file == FileOf(steps(0xFEFEFE), asPatches, reduction::GrayScale, 0));
        const GiflibGif gif = DecodeWithGiflib(file);
        ASSERT_EQ(gif.frames.size(), 2u);
        // The second frame lets most of its rectangle show what the first drew.
        EXPECT_EQ(gif.frames[1].width * gif.frames[1].height, 12 * 4);
        std::vector<std::uint32_t> expected = steps(0xFEFEFE).screens[1];
        EXPECT_TRUE(Compose(gif).back() == expected);
    }
}

}  // namespace
}  // namespace quillon
