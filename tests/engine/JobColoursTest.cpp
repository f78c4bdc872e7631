// The colours the job asks for must reach the GIF exactly wherever the method's palette holds
// them. The reference for each image is the same job written without colour reduction (method
// 0 keeps every colour of an image of at most 256), decoded by giflib.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "platform/core/ScopedValue.h"
#include "reduce/FixedPalettes.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

using test::GiflibColor;
using test::GiflibGif;

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
    bool operator<(const Rgb& o) const { return std::tie(red, green, blue) < std::tie(o.red, o.green, o.blue); }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.red << "," << c.green << "," << c.blue; }

// Each pixel's colour, or none for a transparent pixel.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::optional<Rgb>> colours;
    std::optional<Rgb> At(int x, int y) const { return colours.at(static_cast<std::size_t>(y * width + x)); }
};

Pixels Decode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const GiflibGif gif = test::DecodeWithGiflib({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    const auto& frame = gif.frames.at(0);
    std::optional<int> transparent;
    for (const auto& extension : frame.extensions) {
        if (extension.label == 0xF9 && (extension.blocks.at(0).at(0) & 1)) transparent = extension.blocks[0].at(3);
    }
    Pixels pixels{frame.width, frame.height, {}};
    for (const std::uint8_t index : frame.pixels) {
        const GiflibColor c = frame.localTable->colors.at(index);
        pixels.colours.push_back(transparent == index ? std::nullopt : std::optional<Rgb>(Rgb{c.red, c.green, c.blue}));
    }
    return pixels;
}

// The colours a method's palette holds, from the palette's definition; none for the octree
// methods, whose palette comes from the image.
std::set<Rgb> PaletteOf(std::uint8_t method) {
    PaletteHandle palette;
    switch (method) {
        case reduction::Windows20: palette = MakeDefaultPalette(); break;
        case reduction::Windows256: palette = MakeHalftonePalette(); break;
        case reduction::WindowsGray: palette = MakeWindowsGrayPalette(); break;
        case reduction::Monochrome: palette = MakeMonochromePalette(); break;
        case reduction::GrayScale: palette = MakeGrayPalette(); break;
        case reduction::Netscape: palette = MakeWebPalette(); break;
        default: return {};
    }
    std::set<Rgb> colours;
    for (const PaletteEntry& e : palette->Entries()) colours.insert({e.Red, e.Green, e.Blue});
    return colours;
}

struct ColourCase {
    const char* name;
    std::string options;
    Rgb text, back;
};

const ColourCase ColourCases[] = {
    {"black_on_white", "colr='black' back='white'", {0, 0, 0}, {255, 255, 255}},
    {"lime_on_black", "colr='lime' back='black'", {0, 255, 0}, {0, 0, 0}},
    {"web_codes", "colr='$336699' back='$FFCC00'", {0x33, 0x66, 0x99}, {0xFF, 0xCC, 0x00}},
    {"white_on_grey_77", "colr='white' back='$4D4D4D'", {255, 255, 255}, {77, 77, 77}},
    {"red_on_navy", "colr='red' back='navy'", {255, 0, 0}, {0, 0, 128}},
    {"odd_codes", "colr='$0A1B2C' back='$F0E1D2'", {0x0A, 0x1B, 0x2C}, {0xF0, 0xE1, 0xD2}},
};

struct Look {
    const char* name;
    std::string options;
};

const Look Looks[] = {{"plain", ""}, {"raised", "butn='true' bbrd='6'"}, {"pressed", "butn='true' prsd='true'"},
                      {"transparent", "tran='true'"}};

class JobColours : public testing::TestWithParam<std::tuple<ColourCase, Look>> {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Pixels Run(std::uint8_t method) {
        const auto& [colours, look] = GetParam();
        JobSettings settings;
        settings.ReductionMethod = method;
        const std::string out = (dir_ / ("m" + std::to_string(method) + ".gif")).string();
        // Tokens are separated by exactly one blank.
        const std::string lookOptions = look.options.empty() ? "" : look.options + " ";
        const JobResult result =
            MakeGifFile(colours.options + " " + lookOptions + "size='14' text='Quill 42' outp='" + out + "' ", nullptr,
                        settings);
        EXPECT_FALSE(result.Errors.Any) << result.Errors.Message;
        return Decode(out);
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_job_colours");
};

TEST_P(JobColours, RequestedColoursArriveExactly) {
    const auto& [colours, look] = GetParam();
    const Pixels reference = Run(reduction::None);
    std::set<Rgb> distinct;
    int textPixels = 0, backPixels = 0;
    for (const auto& c : reference.colours) {
        if (c) distinct.insert(*c);
        textPixels += c == colours.text;
        backPixels += c == colours.back;
    }
    ASSERT_LE(distinct.size(), 256u) << "the reference must hold every colour";
    ASSERT_GT(textPixels, 0);
    const bool transparent = std::string(look.name) == "transparent";
    ASSERT_TRUE(transparent || backPixels > 0);

    for (std::uint8_t method = reduction::Windows20; method <= reduction::QuantizeWindows; ++method) {
        const Pixels gif = Run(method);
        ASSERT_EQ(gif.width, reference.width);
        ASSERT_EQ(gif.height, reference.height);
        const std::set<Rgb> palette = PaletteOf(method);
        const bool octree = palette.empty();
        int wrong = 0;
        for (std::size_t i = 0; i < gif.colours.size(); ++i) {
            const std::optional<Rgb>& want = reference.colours[i];
            // The octree palette holds every colour of an image with at most 256 of them.
            const bool holdable = want && (octree || palette.contains(*want));
            const bool requested = want == colours.text || want == colours.back;
            if ((requested || (method == reduction::Quantize)) && holdable && gif.colours[i] != want) {
                if (++wrong <= 3) ADD_FAILURE() << "method " << int(method) << " pixel " << i << ": " << *want;
            }
            if (!want && gif.colours[i]) ++wrong;  // transparency must survive every method
        }
        EXPECT_EQ(wrong, 0) << "method " << int(method);
    }
}

INSTANTIATE_TEST_SUITE_P(Job, JobColours, testing::Combine(testing::ValuesIn(ColourCases), testing::ValuesIn(Looks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(JobBevel, GreyFiguresReachTheGifExactly) {
    // Plain grey 0x808080 with a raised bevel of 10 and the text far from the edges (border 40).
    const auto dir = test::ProcessTempDir("quillon_job_bevel");
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "bevel.gif").string();
    MakeGifFile("colr='black' back='$808080' bord='40' butn='true' bbrd='10' text='Hi' outp='" + out + "' ", nullptr,
                JobSettings{});
    const Pixels gif = Decode(out);
    const int w = gif.width, h = gif.height, mid = h / 2;
    const auto grey = [](int v) { return std::optional<Rgb>(Rgb{v, v, v}); };
    // Hand-worked: x = 0 lightened by 100 %; x = 7 by 30 % (128 + 76); x = 10 untouched; the last
    // column darkened by 90 % (12.8 rounds to 13); d = 7 on the right by 30 % (89.6 rounds to 90);
    // (7, 7) lies in the left and top strips and is lightened twice (204, then 255).
    EXPECT_EQ(gif.At(0, mid), grey(255));
    EXPECT_EQ(gif.At(7, mid), grey(204));
    EXPECT_EQ(gif.At(10, mid), grey(128));
    EXPECT_EQ(gif.At(w - 1, mid), grey(13));
    EXPECT_EQ(gif.At(w - 7, mid), grey(90));
    EXPECT_EQ(gif.At(7, 7), grey(255));
    EXPECT_EQ(gif.At(w / 2, 9), grey(154));  // top strip, d = 9: 10 % of 255 is 25.5, to even 26
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillon
