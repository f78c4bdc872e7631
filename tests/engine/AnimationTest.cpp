#include "engine/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "gif/FrameSequencer.h"
#include "gif/GIFDefaults.h"
#include "gif/GIFImage.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/ImageMagickFrames.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibGif;

// Screen pixels as 0xAABBGGRR; a transparent pixel is 0 whatever colour it hides.
using Picture = std::vector<std::uint32_t>;
constexpr std::uint32_t OpaqueAlpha = 0xFF000000;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The graphic control extension of a frame as giflib read it: packed byte, delay.
struct Control {
    int disposal = 0;
    int delay = 0;
    bool transparent = false;
    int transparentIndex = 0;
};

std::optional<Control> ControlOf(const test::GiflibFrame& frame) {
    for (const auto& e : frame.extensions) {
        if (e.label != 0xF9 || e.blocks.empty() || e.blocks[0].size() < 4) continue;
        const auto& b = e.blocks[0];
        return Control{(b[0] >> 2) & 7, b[1] | (b[2] << 8), (b[0] & 1) != 0, b[3]};
    }
    return std::nullopt;
}

// The looping extension's count, when frame 0 has one.
std::optional<int> LoopCountOf(const GiflibGif& gif) {
    for (const auto& e : gif.frames.at(0).extensions) {
        if (e.label != 0xFF || e.blocks.size() < 2) continue;
        if (std::string(e.blocks[0].begin(), e.blocks[0].end()) != "NETSCAPE2.0") continue;
        return e.blocks[1].at(1) | (e.blocks[1].at(2) << 8);
    }
    return std::nullopt;
}

// A one-frame GIF decoded by giflib, as screen pixels.
Picture StillPicture(const GiflibGif& gif) {
    const auto& frame = gif.frames.at(0);
    const auto& table = frame.localTable ? *frame.localTable : *gif.globalTable;
    const std::optional<Control> control = ControlOf(frame);
    Picture picture;
    for (std::uint8_t index : frame.pixels) {
        if (control && control->transparent && index == control->transparentIndex) {
            picture.push_back(0);
            continue;
        }
        const auto& c = table.colors.at(index);
        picture.push_back(OpaqueAlpha | c.red | (c.green << 8) | (static_cast<std::uint32_t>(c.blue) << 16));
    }
    return picture;
}

// Every composed frame as ImageMagick's coalescing sees it.
std::vector<Picture> CoalesceWithImageMagick(const std::string& path, int width, int height) {
    std::vector<Picture> frames;
    for (const std::vector<std::uint8_t>& bytes : test::CoalescedRgbaFrames(path, width, height)) {
        Picture picture;
        for (std::size_t p = 0; p < bytes.size(); p += 4) {
            const std::uint32_t alpha = bytes[p + 3];
            picture.push_back(alpha == 0 ? 0
                                         : (alpha << 24) | bytes[p] | (bytes[p + 1] << 8) |
                                               (static_cast<std::uint32_t>(bytes[p + 2]) << 16));
        }
        frames.push_back(std::move(picture));
    }
    return frames;
}

// Every composed frame as our own player shows it, one pass.
std::vector<Picture> ComposeWithSequencer(const std::string& path) {
    TGIFImage image;
    FileStream file(path, FileMode::OpenRead);
    image.LoadFromStream(file);
    image.DrawFlags &= static_cast<std::uint16_t>(~drawflag::Loop);
    FrameSequencer player(image);
    std::vector<Picture> frames;
    while (player.Advance()) {
        const Canvas& screen = player.Screen();
        Picture picture;
        for (int y = 0; y < screen.Height(); ++y) {
            const std::uint8_t* row = screen.Row(y);
            for (int x = 0; x < screen.Width(); ++x, row += 4)
                picture.push_back(row[3] == 0 ? 0
                                              : (static_cast<std::uint32_t>(row[3]) << 24) | row[0] | (row[1] << 8) |
                                                    (static_cast<std::uint32_t>(row[2]) << 16));
        }
        frames.push_back(std::move(picture));
    }
    return frames;
}

Picture RotatedLeft(const Picture& picture, int width, int offset) {
    Picture result(picture.size());
    for (std::size_t row = 0; row < picture.size(); row += static_cast<std::size_t>(width))
        for (int x = 0; x < width; ++x) result[row + x] = picture[row + (x + offset) % width];
    return result;
}

// The part of a picture left of column right.
Picture LeftPart(const Picture& picture, int width, int right) {
    Picture result;
    for (std::size_t row = 0; row < picture.size(); row += static_cast<std::size_t>(width))
        result.insert(result.end(), picture.begin() + static_cast<std::ptrdiff_t>(row),
                      picture.begin() + static_cast<std::ptrdiff_t>(row) + right);
    return result;
}

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_);
        // A small picture with a colour ramp, so that a misplaced or lost picture shows.
        Bitmap picture(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, static_cast<std::uint32_t>(x * 16 | (y * 32) << 8 | 0x400000));
        FileStream file(Path("ramp.bmp"), FileMode::Create);
        picture.SaveToStream(file);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs a job and decodes its output with giflib.
    GiflibGif Run(const std::string& options, const std::string& name) {
        JobSettings settings;
        settings.ReductionMethod = method_;
        last_ = MakeGifFile(options + " outp='" + Path(name) + "' ", nullptr, settings);
        return DecodeWithGiflib(FileBytes(Path(name)));
    }

    Picture Still(const std::string& options) { return StillPicture(Run(options, "still.gif")); }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_animation_test");
    // A fixed palette maps every pixel on its own, so a frame and the still image of the same
    // drawing must agree exactly.
    std::uint8_t method_ = reduction::Netscape;
    JobResult last_;  // of the latest Run
};

struct AnimationCase {
    const char* name;
    const char* kind;
    const char* decoration;  // options added to colr='red' back='white' text='Quill'
    std::vector<int> delays;  // expected, empty: not fixed by the case
};

const AnimationCase AnimationCases[] = {
    {"blink", "blink", "", {50, 50}},
    {"blink transparent", "blink", "tran='true'", {50, 50}},
    {"blink button", "blink", "butn='true' bbrd='4'", {50, 50}},
    {"blink picture", "blink", "bimg='PICTURE'", {50, 50}},
    {"type", "type", "", {10, 10, 10, 10, 200}},
    {"type transparent", "type", "tran='true'", {10, 10, 10, 10, 200}},
    {"type button", "type", "butn='true' prsd='true'", {10, 10, 10, 10, 200}},
    {"type picture", "type", "bimg='PICTURE'", {10, 10, 10, 10, 200}},
    {"scroll", "scroll", "", {}},
    {"scroll transparent", "scroll", "tran='true'", {}},
    {"scroll button", "scroll", "butn='true'", {}},
    {"scroll picture", "scroll", "bimg='PICTURE'", {}},
};

// For every kind and decoration: the file's frames, delays, disposals and looping as giflib reads
// them; ImageMagick and our player compose the same screens; and the screens show what the
// still image of the same drawing shows.
TEST_F(AnimationTest, FramesDelaysDisposalAndComposedScreens) {
    for (const AnimationCase& c : AnimationCases) {
        SCOPED_TRACE(c.name);
        std::string decoration = c.decoration;
        if (const std::size_t at = decoration.find("PICTURE"); at != std::string::npos)
            decoration.replace(at, 7, Path("ramp.bmp"));
        std::string base = "colr='red' back='white' text='Quill' font='Liberation Sans' size='14'";
        if (!decoration.empty()) base += " " + decoration;
        const GiflibGif gif = Run(base + " anim='" + c.kind + "'", "anim.gif");
        ASSERT_FALSE(last_.Errors.Any) << last_.Errors.Message;
        const Picture still = Still(base);
        const int width = gif.screenWidth, height = gif.screenHeight;

        EXPECT_EQ(gif.version, "89a");
        ASSERT_TRUE(gif.globalTable.has_value()) << "the frames' colours fit one table";
        EXPECT_EQ(LoopCountOf(gif), 0) << "plays without end by default";
        std::vector<int> delays;
        for (const auto& frame : gif.frames) {
            const std::optional<Control> control = ControlOf(frame);
            ASSERT_TRUE(control.has_value());
            delays.push_back(control->delay);
            EXPECT_TRUE(control->disposal == 1 || control->disposal == 2) << control->disposal;
            EXPECT_FALSE(frame.localTable.has_value());
        }
        if (!c.delays.empty()) {
            EXPECT_EQ(delays, c.delays);
        }
        EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, width * height) << "the first frame is whole";
        bool cropped = false;
        for (std::size_t i = 1; i < gif.frames.size(); ++i)
            cropped |= gif.frames[i].width * gif.frames[i].height < width * height;
        EXPECT_TRUE(cropped) << "later frames hold only what changes";

        const std::vector<Picture> ours = ComposeWithSequencer(Path("anim.gif"));
        const std::vector<Picture> magick = CoalesceWithImageMagick(Path("anim.gif"), width, height);
        ASSERT_EQ(ours.size(), gif.frames.size());
        ASSERT_EQ(magick.size(), gif.frames.size());
        for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_TRUE(ours[i] == magick[i]) << "frame " << i;

        const std::string kind = c.kind;
        const bool plain = decoration.empty() || decoration == "tran='true'";
        if (kind == "blink") {
            EXPECT_TRUE(ours[0] == still);
            const std::uint32_t red = OpaqueAlpha | 0x0000FF;
            EXPECT_GT(std::count(ours[0].begin(), ours[0].end(), red), 0);
            EXPECT_EQ(std::count(ours[1].begin(), ours[1].end(), red), 0) << "the second frame shows no text";
            if (plain) {
                EXPECT_EQ(std::count(ours[1].begin(), ours[1].end(), still[0]), width * height);
            } else {
                EXPECT_TRUE(std::equal(ours[1].begin(), ours[1].begin() + width, ours[0].begin())) << "top edge kept";
            }
        } else if (kind == "type") {
            EXPECT_TRUE(ours.back() == still);
            if (plain) {
                // Each screen shows, on its left, what the still image of the typed part shows.
                const char* parts[] = {"Q", "Qu", "Qui", "Quil"};
                for (std::size_t i = 0; i < 4; ++i) {
                    std::string partOptions = "colr='red' back='white' text='" + std::string(parts[i]) +
                                              "' font='Liberation Sans' size='14'";
                    if (!decoration.empty()) partOptions += " " + decoration;
                    const GiflibGif part = Run(partOptions, "part.gif");
                    const int right = part.screenWidth - 10;
                    EXPECT_TRUE(LeftPart(ours[i], width, right) == LeftPart(StillPicture(part), part.screenWidth, right))
                        << "after " << parts[i];
                }
            }
        } else {
            EXPECT_TRUE(ours[0] == still);
            if (plain) {
                // Each screen is the still image turned left by a growing offset, and the steps
                // run once round the width.
                int previous = 0;
                for (std::size_t i = 1; i < ours.size(); ++i) {
                    int offset = previous + 1;
                    while (offset < width && RotatedLeft(still, width, offset) != ours[i]) ++offset;
                    ASSERT_LT(offset, width) << "frame " << i << " is no turn of the still image";
                    EXPECT_LE(offset - previous, 3);
                    previous = offset;
                }
                EXPECT_LE(width - previous, 3) << "the last step closes the circle";
            }
        }
    }
}

TEST_F(AnimationTest, DelayHoldAndPlaysAreTakenAsGiven) {
    struct Case {
        const char* options;
        std::vector<int> delays;
        std::optional<int> loopCount;
    };
    const Case cases[] = {
        {"anim='blink' dely='7' loop='3'", {7, 7}, 2},          // three plays: two repeats
        {"anim='type' dely='0' hold='30' loop='0'", {0, 30}, 0},
        {"anim='type' hold='65535' loop='1'", {10, 65535}, std::nullopt},  // one play needs no loop
        {"anim='blink' loop='65535'", {50, 50}, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const GiflibGif gif = Run(std::string("text='Hi' ") + c.options, "anim.gif");
        ASSERT_FALSE(last_.Errors.Any) << last_.Errors.Message;
        std::vector<int> delays;
        for (const auto& frame : gif.frames) delays.push_back(ControlOf(frame).value().delay);
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(LoopCountOf(gif), c.loopCount);
    }
}

// A character is what the reader sees as one: a letter with its accent, an emoji with its skin
// tone, a flag. Each takes one frame, and a blank, which changes nothing, adds its time to the
// frame before.
TEST_F(AnimationTest, TypingGoesOneCharacterAtATime) {
    struct Case {
        const char* text;
        std::vector<int> delays;
    };
    const Case cases[] = {
        {"e\xCC\x81" "a", {10, 10}},  // e + combining acute, a
        {"a b", {20, 10}},                                 // the blank shows nothing new
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx", {10, 10}},  // thumbs up + skin tone, x
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAx", {10, 10}},  // the flag DE, x
        // zero-width spaces, a soft hyphen and a word joiner between the letters show nothing new
        {"a\xE2\x80\x8B\xE2\x80\x8B\xC2\xAD\xE2\x81\xA0" "b", {50, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GiflibGif gif = Run(std::string("text='") + c.text + "' anim='type' hold='10'", "type.gif");
        ASSERT_FALSE(last_.Errors.Any) << last_.Errors.Message;
        std::vector<int> delays;
        for (const auto& frame : gif.frames) delays.push_back(ControlOf(frame).value().delay);
        EXPECT_EQ(delays, c.delays);
    }
}

TEST_F(AnimationTest, BadValuesAreOptionErrorsWithTheErrorImage) {
    struct Case {
        const char* options;
        std::string message;
    };
    const Case cases[] = {
        {"anim='wobble'", std::string(engmsg::BadAnimation) + "wobble"},
        {"anim='Blink'", std::string(engmsg::BadAnimation) + "Blink"},
        {"anim=''", std::string(engmsg::BadAnimation)},
        {"anim='blink' dely='65536'", std::string(engmsg::BadAnimationNumber) + "dely='65536'"},
        {"anim='type' hold='-1'", std::string(engmsg::BadAnimationNumber) + "hold='-1'"},
        {"anim='blink' loop='70000'", std::string(engmsg::BadAnimationNumber) + "loop='70000'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const GiflibGif gif = Run(std::string("text='Hi' ") + c.options, "bad.gif");
        EXPECT_TRUE(last_.Errors.Any);
        EXPECT_EQ(last_.Errors.Message, c.message);
        EXPECT_EQ(gif.frames.size(), 1u) << "the error image is a still one";
    }
    // A value that is no number at all aborts the job, as for every numeric key.
    EXPECT_THROW(Run("text='Hi' anim='blink' dely='soon'", "none.gif"), ConvertError);
    EXPECT_FALSE(std::filesystem::exists(Path("none.gif")));
}

// Scrolling makes a frame for every step through the width: a wide text makes many, and all of
// them together are refused before they are drawn when they would not fit the memory limit.
TEST_F(AnimationTest, FramesBeyondTheMemoryLimitAreRefused) {
    const auto runLimited = [this](const std::string& options, const std::string& name) {
        JobSettings settings;
        settings.ReductionMethod = method_;
        ParsedOptions parsed = ParseJobOptions(options + " outp='" + Path(name) + "' ", nullptr, settings);
        parsed.Request.AnimationPixelLimit = 500000;
        JobResult result = MakeGif(parsed.Request, {}, parsed.Errors);
        WriteGif(result);
    };
    EXPECT_NO_THROW(runLimited("text='Short' anim='scroll'", "short.gif"));
    EXPECT_THROW(runLimited("text='A much longer line that scrolls through many frames' size='40' anim='scroll'",
                            "long.gif"),
                 GIFException);
    EXPECT_TRUE(std::filesystem::exists(Path("short.gif")));
    EXPECT_FALSE(std::filesystem::exists(Path("long.gif")));
}

TEST_F(AnimationTest, NoneIsTheStillImageByteForByte) {
    Run("colr='navy' text='Same' tran='true'", "still.gif");
    Run("colr='navy' text='Same' tran='true' anim='none'", "none.gif");
    EXPECT_EQ(FileBytes(Path("still.gif")), FileBytes(Path("none.gif")));
}

// Every reduction method: one table for all frames, and the first screen shows what the still
// image shows (within the quantizers' rounding, whose palette now comes from both frames).
TEST_F(AnimationTest, EveryReductionMethodAnimates) {
    for (std::uint8_t method = reduction::None; method <= reduction::QuantizeWindows; ++method) {
        SCOPED_TRACE(static_cast<int>(method));
        method_ = method;
        const std::string base = "colr='$3070C0' back='$F0E0A0' text='Mix' size='16' tran='true'";
        const GiflibGif gif = Run(base + " anim='blink'", "anim.gif");
        ASSERT_EQ(gif.frames.size(), 2u);
        EXPECT_TRUE(gif.globalTable.has_value());
        const Picture still = Still(base);
        const std::vector<Picture> ours = ComposeWithSequencer(Path("anim.gif"));
        ASSERT_EQ(ours.size(), 2u);
        const bool quantized = method == reduction::Quantize || method == reduction::QuantizeWindows;
        ASSERT_EQ(ours[0].size(), still.size());
        int worst = 0;
        for (std::size_t p = 0; p < still.size(); ++p) {
            ASSERT_EQ(ours[0][p] == 0, still[p] == 0) << "transparency at pixel " << p;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((ours[0][p] >> shift) & 0xFF) -
                                                 static_cast<int>((still[p] >> shift) & 0xFF)));
        }
        EXPECT_LE(worst, quantized ? 12 : 0);
        EXPECT_EQ(std::count(ours[1].begin(), ours[1].end(), 0u), static_cast<long>(ours[1].size()));
    }
}

TEST(ScrollOffsets, StepsOfAnEighthOfTheEmThatCloseTheCircle) {
    struct Case {
        int width, em;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {10, 16, {0, 2, 4, 6, 8}},
        {7, 16, {0, 1, 3, 5}},  // steps of 2 would leave a seam: steps of 1 or 2 that add up to 7
        {5, 4, {0, 1, 2, 3, 4}},      // a tiny font still moves a pixel a frame
        {1, 64, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollOffsets(c.width, c.em), c.offsets) << c.width << " " << c.em;
}

}  // namespace
}  // namespace quillon
