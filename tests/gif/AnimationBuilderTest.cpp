#include "gif/AnimationBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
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

}  // namespace
}  // namespace quillon
