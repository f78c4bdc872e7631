/*
 * Plays small GIFs frame by frame and compares the composed screen, the frame index, the delay and
 * the number of frames shown with expected values. The disposal, looping and background tests
 * build their frames as single rows of palette indices, load them into a Loaded, and set fill
 * colour or draw flags on the loaded image before a FrameSequencer is built from it. Advance then
 * moves the player on and returns false once playback is over, while ComposeUpTo jumps straight to
 * a frame. Two tables of cases drive the disposal and loop tests; the other tests stand alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif/FrameSequencer.h"
#include "gif/GIFDefaults.h"
#include "gif/GIFImage.h"
#include "tests/gif/DrawFixtures.h"

namespace quillon::test {
namespace {

// The frames below name their pixels by position in this table, so 0 is red and 3 is white.
const Colours Rgbw = {Red, Green, Blue, White};

// A frame one row high at the top of the screen, as wide as the list of pixels given.
TestFrame Frame(std::uint16_t left, std::vector<unsigned> pixels, std::uint8_t disposal = 0,
                std::optional<std::uint8_t> transparent = {}) {
    // Taken before the vector is moved into the frame, since its size can't be relied on
    // afterwards.
    const auto width = static_cast<std::uint16_t>(pixels.size());
    TestFrame frame(left, 0, width, 1, std::move(pixels), {}, transparent);
    frame.disposal = disposal;
    return frame;
}

struct DisposalCase {
    const char* name;
    std::vector<TestFrame> frames;  // on a 3 x 1 screen
    std::vector<Colours> screens;   // after each frame
};

// Empty because the fixture only carries the parameter to TEST_P.
class DisposalTest : public testing::TestWithParam<DisposalCase> {};

TEST_P(DisposalTest, ComposesFrameAfterFrame) {
    const DisposalCase& c = GetParam();
    Loaded loaded;
    LoadTestGif(loaded, {3, 1, Rgbw, c.frames});
    FrameSequencer player(loaded.image);
    for (std::size_t i = 0; i < c.screens.size(); ++i) {
        ASSERT_TRUE(player.Advance());
        // The index counts from 0, so after the first Advance it is 0.
        EXPECT_EQ(player.FrameIndex(), static_cast<int>(i));
        EXPECT_EQ(PixelsOf(player.Screen()), c.screens[i]) << "frame " << i;
    }
    // The refused Advance must also leave the last screen standing.
    EXPECT_FALSE(player.Advance());  // no looping extension: one pass
    EXPECT_EQ(PixelsOf(player.Screen()), c.screens.back());
    // Composing straight to a frame gives the same screen.
    for (std::size_t i = 0; i < c.screens.size(); ++i) {
        // The player stands at the last frame here, so the first round goes backwards to frame 0
        // and has to undo what later frames drew.
        player.ComposeUpTo(static_cast<int>(i));
        EXPECT_EQ(PixelsOf(player.Screen()), c.screens[i]) << "composed up to " << i;
    }
}

// A frame's disposal shows only when the next frame is drawn. With frame 1 painting column 1 over
// red, disposal 2 leaves that column clear under frame 2 and disposal 3 brings the red back, while
// 0, 1 and the undefined 5 leave what was drawn. Restoring to previous on the first frame finds
// nothing earlier, so its two white columns turn clear. In the transparency case index 3 is
// transparent, so {3, 0, 3} changes only the middle column.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisposalTest,
    testing::Values(
        DisposalCase{"none", {Frame(0, {0, 0, 0}), Frame(1, {2}, 0), Frame(2, {1})},
                     {{R, R, R}, {R, B, R}, {R, B, G}}},
        DisposalCase{"keep", {Frame(0, {0, 0, 0}), Frame(1, {2}, 1), Frame(2, {1})},
                     {{R, R, R}, {R, B, R}, {R, B, G}}},
        DisposalCase{"restore_to_background", {Frame(0, {0, 0, 0}), Frame(1, {2}, 2), Frame(2, {1})},
                     {{R, R, R}, {R, B, R}, {R, Clear, G}}},
        DisposalCase{"restore_to_previous", {Frame(0, {0, 0, 0}), Frame(1, {2}, 3), Frame(2, {1})},
                     {{R, R, R}, {R, B, R}, {R, R, G}}},
        DisposalCase{"restore_to_previous_first_frame", {Frame(0, {3, 3}, 3), Frame(2, {2})},
                     {{W, W, Clear}, {Clear, Clear, B}}},
        DisposalCase{"undefined_disposal_keeps", {Frame(0, {0, 0, 0}, 5), Frame(1, {2})},
                     {{R, R, R}, {R, B, R}}},
        DisposalCase{"transparent_pixels_keep_the_screen", {Frame(0, {0, 1, 2}), Frame(0, {3, 0, 3}, 0, 3)},
                     {{R, G, B}, {R, R, B}}},
        DisposalCase{"screen_starts_transparent", {Frame(1, {2})}, {{Clear, B, Clear}}}),
    [](const testing::TestParamInfo<DisposalCase>& info) { return std::string(info.param.name); });

// Column 1 shows white before any frame has covered it, and column 0 turns white once frame 0,
// with disposal 2, is taken away.
TEST(FrameSequencer, BackgroundFillColourStartsTheScreenAndRestoresIt) {
    Loaded loaded;
    LoadTestGif(loaded, {2, 1, Rgbw, {Frame(0, {0}, 2), Frame(1, {2})}});
    loaded.image.BackgroundFill = White;
    FrameSequencer player(loaded.image);
    ASSERT_TRUE(player.Advance());
    EXPECT_EQ(PixelsOf(player.Screen()), (Colours{R, W}));
    ASSERT_TRUE(player.Advance());
    EXPECT_EQ(PixelsOf(player.Screen()), (Colours{W, B}));
}

TEST(FrameSequencer, DelaysInMillisecondsWithTheShortestPlayedAsBrowsersDo) {
    struct Row {
        std::uint16_t hundredths;
        int milliseconds;
    };
    // Delays of 0 and 1 hundredths both become 100 ms, while 2 is kept as 20 ms. The largest
    // 16-bit delay gives 655350, which needs a wider result type.
    for (const Row& row : {Row{0, 100}, Row{1, 100}, Row{2, 20}, Row{10, 100}, Row{65535, 655350}})
        EXPECT_EQ(PlayedDelayMilliseconds(row.hundredths), row.milliseconds) << row.hundredths;

    TestFrame slow = Frame(0, {0}), bare = Frame(0, {1});
    slow.delay = 250;
    // Without a control block the frame has no delay of its own and is expected to play for 100
    // ms, like a delay of 0.
    bare.control = false;
    Loaded loaded;
    LoadTestGif(loaded, {1, 1, Rgbw, {slow, bare}});
    FrameSequencer player(loaded.image);
    ASSERT_TRUE(player.Advance());
    EXPECT_EQ(player.DelayMilliseconds(), 2500);
    ASSERT_TRUE(player.Advance());
    EXPECT_EQ(player.DelayMilliseconds(), 100);
}

struct LoopCase {
    const char* name;
    std::optional<std::uint16_t> loopCount;  // the looping extension's, if there is one
    std::uint16_t drawFlags;
    int framesShown;  // of 2 frames; -1: without end
};

class LoopTest : public testing::TestWithParam<LoopCase> {};

// The loop count gives repeats after the first pass: count 2 means three passes of 2 frames, so 6
// frames are shown.
TEST_P(LoopTest, PlaysAsManyPassesAsTheLoopCountAsks) {
    const LoopCase& c = GetParam();
    TestGif gif{2, 1, Rgbw, {Frame(0, {0}), Frame(1, {2})}};
    gif.loopCount = c.loopCount;
    Loaded loaded;
    LoadTestGif(loaded, gif);
    loaded.image.DrawFlags = c.drawFlags;
    FrameSequencer player(loaded.image);
    // Stops the count for endless playback, which is taken as proven when 1000 frames have been
    // shown.
    constexpr int Enough = 1000;
    int shown = 0;
    while (shown < Enough && player.Advance()) ++shown;
    EXPECT_EQ(shown, c.framesShown < 0 ? Enough : c.framesShown);
}

// The cases need Loop set in this value and LoopForever clear: count 2 repeats with it, and a file
// without the extension ends after one pass.
constexpr std::uint16_t Defaults = 0x060F;

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopTest,
    testing::Values(LoopCase{"no_looping_extension", {}, Defaults, 2},
                    LoopCase{"loop_count_0_is_endless", 0, Defaults, -1},
                    LoopCase{"loop_count_2_repeats_twice", 2, Defaults, 6},
                    LoopCase{"loop_flag_clear", 2, Defaults & ~drawflag::Loop, 2},
                    LoopCase{"loop_forever_flag", {}, Defaults | drawflag::LoopForever, -1}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(FrameSequencer, NextPassStartsOverTheLastFrameOrFromTheBackground) {
    TestGif gif{2, 1, Rgbw, {Frame(0, {0}), Frame(1, {2})}};
    gif.loopCount = 1;
    // A loop count of 1 allows a second pass, and the third Advance shows its frame 0. That frame
    // covers column 0 only, so column 1 tells whether the blue of the last pass was kept or
    // cleared.
    for (const bool clearOnLoop : {false, true}) {
        Loaded loaded;
        LoadTestGif(loaded, gif);
        if (clearOnLoop) loaded.image.DrawFlags |= drawflag::ClearOnLoop;
        FrameSequencer player(loaded.image);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(player.Advance());
        EXPECT_EQ(player.FrameIndex(), 0);
        EXPECT_EQ(PixelsOf(player.Screen()), clearOnLoop ? (Colours{R, Clear}) : (Colours{R, B}));
    }
}

TEST(FrameSequencer, ExtensionsAfterTheLastImageAreNoFrameToShow) {
    Bytes bytes = BytesOf({2, 1, Rgbw, {Frame(0, {0}), Frame(1, {2})}});
    bytes.pop_back();  // the trailer
    bytes = Join({bytes, CommentBytes({"the end"}), {0x3B}});
    Loaded loaded;
    LoadInto(loaded, bytes);
    // The trailing comment makes a third entry in the list that holds no image, so the count of
    // entries is higher than that of frames to show.
    ASSERT_EQ(loaded.image.Frames.Count(), 3);
    FrameSequencer player(loaded.image);
    ASSERT_TRUE(player.Advance());
    ASSERT_TRUE(player.Advance());
    EXPECT_FALSE(player.Advance());
    EXPECT_EQ(player.FrameIndex(), 1);
    // Asking for the entry without an image gives the screen of the last real frame.
    player.ComposeUpTo(2);
    EXPECT_EQ(PixelsOf(player.Screen()), (Colours{R, B}));
}

// With nothing to show, the index stays at -1 and the screen has no width.
TEST(FrameSequencer, ImageWithoutFramesEndsAtOnce) {
    TGIFImage image;
    FrameSequencer player(image);
    EXPECT_FALSE(player.Advance());
    EXPECT_EQ(player.FrameIndex(), -1);
    EXPECT_EQ(player.Screen().Width(), 0);
}

}  // namespace
}  // namespace quillon::test
