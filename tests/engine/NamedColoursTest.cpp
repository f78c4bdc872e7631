// The text and background colours a user names come out exactly even when the image holds more
// colours than a table (a colour emoji, a background photo), so that the octree must fold. The
// pixels that must hold them come from a reference: the text line alone ("Hi"), written
// without colour reduction, decoded by giflib. The emoji stands on a line of its own above it,
// so the text line's pixels are the same in both images, one line lower; it comes first because
// the octree folds the colours it met last.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "gif/GIFMessages.h"
#include "platform/core/ScopedValue.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::GiflibColor;

constexpr const char* EmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int Border = 10;  // the job's default border, all background

// Each pixel of the first frame as the screen shows it; none where it is transparent.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::optional<GiflibColor>> pixels;
    const std::optional<GiflibColor>& At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
};

Picture Decode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const test::GiflibGif gif = test::DecodeWithGiflib({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    const test::GiflibFrame& frame = gif.frames.at(0);
    EXPECT_EQ(frame.width, gif.screenWidth);
    EXPECT_EQ(frame.height, gif.screenHeight);
    const test::GiflibColorTable& table = frame.localTable ? *frame.localTable : gif.globalTable.value();
    std::optional<int> transparent;
    for (const test::GiflibExtension& e : frame.extensions) {
        if (e.label == 0xF9 && (e.blocks.at(0).at(0) & 1)) transparent = e.blocks[0].at(3);
    }
    Picture picture{frame.width, frame.height, {}};
    for (const std::uint8_t index : frame.pixels) {
        if (transparent == index) picture.pixels.emplace_back();
        else picture.pixels.emplace_back(table.colors.at(index));
    }
    return picture;
}

struct Case {
    const char* name;
    std::uint8_t method;
    std::string colours;  // colr and back
    GiflibColor text, back;
    std::string look;  // tran, anim or bimg; PICTURE stands for the many-coloured picture
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const GiflibColor Red{255, 0, 0}, White{255, 255, 255}, Yellow{0xFF, 0xCC, 0x33};

const Case Cases[] = {
    {"emoji_quantize", reduction::Quantize, "colr='red' back='white'", Red, White, ""},
    // Red and white are system colours: the frame of the palette holds them already.
    {"emoji_quantize_windows", reduction::QuantizeWindows, "colr='red' back='white'", Red, White, ""},
    {"emoji_quantize_windows_other_colours", reduction::QuantizeWindows, "colr='$C02040' back='$FFFDF8'",
     {0xC0, 0x20, 0x40}, {0xFF, 0xFD, 0xF8}, ""},
    // The background is the transparent colour, which the mask keeps; the text is as yellow as
    // the emoji's face.
    {"emoji_transparent", reduction::Quantize, "colr='$FFCC33' back='white'", Yellow, White, "tran='true'"},
    {"emoji_blinking", reduction::Quantize, "colr='red' back='white'", Red, White, "anim='blink'"},
    {"emoji_blinking_transparent", reduction::Quantize, "colr='$FFCC33' back='white'", Yellow, White,
     "anim='blink' tran='true'"},
    {"emoji_scrolling_windows", reduction::QuantizeWindows, "colr='$C02040' back='$FFFDF8'", {0xC0, 0x20, 0x40},
     {0xFF, 0xFD, 0xF8}, "anim='scroll'"},
    // The picture's bottom half is transparent and shows the background colour.
    {"picture", reduction::Quantize, "colr='red' back='white'", Red, White, "bimg='PICTURE'"},
};

class NamedColours : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!fs::exists(EmojiFont)) GTEST_SKIP() << "needs the colour emoji font (fonts-noto-color-emoji)";
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the lines with the method and returns the file.
    fs::path Write(const std::string& name, std::uint8_t method, const std::string& options, const StringList& lines) {
        JobSettings settings;
        settings.ReductionMethod = method;
        const fs::path out = dir_ / (name + ".gif");
        const JobResult result = MakeGifFile(options + " " + Common(out), &lines, settings);
        EXPECT_FALSE(result.Errors.Any) << result.Errors.Message;
        return out;
    }

    // The caller's lines stand in for the text value.
    static std::string Common(const fs::path& out) { return "text='lines' size='30' outp='" + out.string() + "' "; }

    std::string Look() {
        std::string look = GetParam().look;
        const auto at = look.find("PICTURE");
        if (at == std::string::npos) return look;
        // 4096 colours, the bottom half transparent.
        const fs::path picture = dir_ / "colours.png";
        const std::string make = "/usr/bin/convert hald:4 -alpha set -region 64x32+0+32 -alpha transparent +region PNG32:" +
                                 picture.string();
        EXPECT_EQ(std::system(make.c_str()), 0);
        return look.replace(at, 7, picture.string());
    }

    fs::path dir_ = test::ProcessTempDir("quillon_named_colours");
};

TEST_P(NamedColours, StayExactWhenTheImageHoldsMoreColoursThanATable) {
    const Case& c = GetParam();
    const StringList lines{"\xF0\x9F\x98\x80", "Hi"};
    const std::string look = Look();
    // Tokens are separated by exactly one blank.
    const std::string options = look.empty() ? c.colours : c.colours + " " + look;
    {
        // Without reduction the image does not fit one table: the octree has to fold.
        JobSettings unreduced;
        unreduced.ReductionMethod = reduction::None;
        const fs::path out = dir_ / "unreduced.gif";
        try {
            MakeGifFile(options + " " + Common(out), &lines, unreduced);
            ADD_FAILURE() << "the image fits one table";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), gifmsg::ColorTableOverflow);
        }
    }
    const Picture reference = Decode(Write("reference", reduction::None, c.colours, StringList{"Hi"}));
    const Picture gif = Decode(Write("reduced", c.method, options, lines));
    ASSERT_GE(gif.width, reference.width);
    ASSERT_GT(gif.height, reference.height);

    const bool transparent = c.look.find("tran=") != std::string::npos;
    const bool picture = c.look.find("bimg=") != std::string::npos;
    const std::optional<GiflibColor> back = transparent ? std::nullopt : std::optional(c.back);
    int text = 0, background = 0, wrong = 0;
    const auto expect = [&](int x, int y, const std::optional<GiflibColor>& want) {
        if (gif.At(x, y) == want) return;
        if (++wrong <= 5) {
            const GiflibColor got = gif.At(x, y).value_or(GiflibColor{});
            ADD_FAILURE() << "(" << x << "," << y << ") is " << (gif.At(x, y) ? "" : "transparent ") << int(got.red)
                          << "," << int(got.green) << "," << int(got.blue);
        }
    };
    // The second line and the border below it; the emoji's line above it takes the height the
    // two images differ by.
    const int dy = gif.height - reference.height;
    for (int y = Border; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const std::optional<GiflibColor>& want = reference.At(x, y);
            if (want == c.text) {
                ++text;
                expect(x, y + dy, c.text);
            } else if (want == c.back && (!picture || y + dy > gif.height / 2 + 1)) {
                ++background;
                expect(x, y + dy, back);
            }
        }
    }
    // The border of the whole image, a box on a page of the background colour if it is off.
    if (!picture) {
        for (int y = 0; y < gif.height; ++y) {
            for (int x = 0; x < gif.width; ++x) {
                if (x < Border || y < Border || x >= gif.width - Border || y >= gif.height - Border) expect(x, y, back);
            }
        }
    }
    EXPECT_GT(text, 20);
    EXPECT_GT(background, 200);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Job, NamedColours, testing::ValuesIn(Cases), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
