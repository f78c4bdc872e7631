// pack='true' on still images, read back with giflib: the table holds the colours the pixels use,
// the most used first, in the power-of-two size and code size they need; the named colours and the
// transparency stay exact; the picture stays within the bound of the plain image's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "engine/PackedGif.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibGif;

JobResult RunJob(const std::string& options) {
    const ParsedOptions parsed = ParseJobOptions(options + " ", nullptr, {});
    return MakeGif(parsed.Request, {}, parsed.Errors);
}

// The LZW minimum code size of the first image, read from the file's blocks.
int FirstCodeSize(const std::vector<std::uint8_t>& gif) {
    std::size_t at = 13;
    if (gif.at(10) & 0x80) at += 3u << ((gif[10] & 7) + 1);
    while (gif.at(at) == 0x21) {
        at += 2;
        while (gif.at(at) != 0) at += gif[at] + 1u;
        ++at;
    }
    EXPECT_EQ(gif.at(at), 0x2C);
    const std::uint8_t packed = gif.at(at + 9);
    at += 10;
    if (packed & 0x80) at += 3u << ((packed & 7) + 1);
    return gif.at(at);
}

struct Still {
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, or Transparent
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> table;  // as stored, padding included
    std::optional<int> transparentIndex;
};
constexpr std::uint32_t Transparent = 0xFF000000;

Still Decode(const std::vector<std::uint8_t>& bytes) {
    const GiflibGif gif = DecodeWithGiflib(bytes);
    const auto& frame = gif.frames.at(0);
    Still still;
    const auto& table = frame.localTable ? *frame.localTable : *gif.globalTable;
    for (const auto& c : table.colors) still.table.push_back((c.red << 16) | (c.green << 8) | c.blue);
    for (const auto& e : frame.extensions)
        if (e.label == 0xF9 && (e.blocks.at(0).at(0) & 1)) still.transparentIndex = e.blocks[0].at(3);
    still.indices = frame.pixels;
    for (const std::uint8_t i : frame.pixels)
        still.pixels.push_back(still.transparentIndex == i ? Transparent : still.table.at(i));
    return still;
}

double Psnr(const Still& a, const Still& b) {
    double squares = 0;
    for (std::size_t p = 0; p < a.pixels.size(); ++p) {
        const std::uint32_t u = a.pixels[p], v = b.pixels.at(p);
        if (u == v) continue;
        if (u == Transparent || v == Transparent) return 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = static_cast<double>((u >> shift) & 0xFF) - static_cast<double>((v >> shift) & 0xFF);
            squares += d * d;
        }
    }
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255 * 3 * a.pixels.size() / squares);
}

int PowerOfTwoAtLeast(std::size_t n) {
    int size = 2;
    while (static_cast<std::size_t>(size) < n) size *= 2;
    return size;
}

struct StillCase {
    const char* name;
    std::string options;
    std::uint32_t ink, paper;  // 0xRRGGBB as drawn
    bool holdsAll = false;     // the packed table holds every colour of the plain image
};

class PackedStill : public testing::TestWithParam<StillCase> {
protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(Dir());
        // A colour ramp of thousands of shades under the text.
        const std::string command = "/usr/bin/convert -size 160x60 gradient:'#204080-#F0C060' 'BMP3:" +
                                    (Dir() / "ramp.bmp").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Dir()); }
    static std::filesystem::path Dir() { return test::ProcessTempDir("quillon_packed_still"); }
    static std::string Options() {
        std::string options = GetParam().options;
        const std::size_t ramp = options.find("RAMP");
        if (ramp != std::string::npos) options.replace(ramp, 4, (Dir() / "ramp.bmp").string());
        return options;
    }
};

const StillCase StillCases[] = {
    {"plain", "colr='red' back='white' text='Hello'", 0xFF0000, 0xFFFFFF},
    {"bold_large", "colr='navy' back='$F0F0E0' size='28' bold='true' text='Bold words'", 0x000080, 0xF0F0E0},
    {"transparent", "colr='green' back='white' font='courier' undr='true' size='14' tran='true' text='see through'",
     0x008000, 0xFFFFFF},
    {"bevel", "colr='white' back='$205080' size='18' butn='true' bbrd='6' text='Pressed'", 0xFFFFFF, 0x205080},
    {"picture", "colr='black' back='white' size='20' bimg='RAMP' text='On a ramp'", 0x000000, 0xFFFFFF},
    {"emoji", "colr='red' back='white' size='24' text='Hi 😀 👍🏽 ok'", 0xFF0000, 0xFFFFFF},
    {"one_colour", "bord='4' text=' '", 0x00FF00, 0x000000, true},
    // A narrow bevel's few shades, each a whole edge: no two can merge within the bound.
    {"three_shades", "back='$808080' bord='6' text=' ' butn='true' bbrd='1'", 0x00FF00, 0x808080, true},
};

TEST_P(PackedStill, TableHoldsTheUsedColoursMostUsedFirstAndTheNamedOnesExactly) {
    const JobResult plain = RunJob(Options());
    const JobResult packed = RunJob(Options() + " pack='true'");
    ASSERT_FALSE(packed.Errors.Any) << packed.Errors.Message;
    const Still a = Decode(plain.Gif), b = Decode(packed.Gif);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());

    // The used entries are the first ones, each used, most used first; the table is the next
    // power of two, and the code size follows it.
    std::map<int, std::size_t> uses;
    for (const std::uint8_t i : b.indices) ++uses[i];
    const int used = static_cast<int>(uses.size());
    EXPECT_EQ(uses.rbegin()->first, used - 1);
    EXPECT_EQ(static_cast<int>(b.table.size()), PowerOfTwoAtLeast(uses.size()));
    EXPECT_EQ(FirstCodeSize(packed.Gif), std::max(2, static_cast<int>(std::log2(b.table.size()))));
    for (int i = 1; i < used; ++i) EXPECT_GE(uses[i - 1], uses[i]) << "entry " << i;

    // Where the plain image shows the text or the background colour, or lets the page through,
    // so does the packed one.
    const std::uint32_t ink = GetParam().ink, paper = GetParam().paper;
    std::size_t named = 0;
    for (std::size_t p = 0; p < a.pixels.size(); ++p) {
        if (a.pixels[p] != ink && a.pixels[p] != paper && a.pixels[p] != Transparent) continue;
        ++named;
        ASSERT_EQ(b.pixels[p], a.pixels[p]) << "pixel " << p;
    }
    EXPECT_GT(named, 20u);
    EXPECT_EQ(std::count(b.pixels.begin(), b.pixels.end(), Transparent),
              std::count(a.pixels.begin(), a.pixels.end(), Transparent));

    // The plain image's pixels where the packed table holds all its colours; else within the bound.
    const std::set<std::uint32_t> plainColours(a.pixels.begin(), a.pixels.end());
    const std::set<std::uint32_t> packedTable(b.table.begin(), b.table.end());
    const bool holdsAll = std::all_of(plainColours.begin(), plainColours.end(), [&](std::uint32_t c) {
        return c == Transparent || packedTable.count(c) > 0;
    });
    EXPECT_EQ(holdsAll, GetParam().holdsAll);
    if (holdsAll) EXPECT_EQ(a.pixels, b.pixels);
    else EXPECT_GE(Psnr(a, b), PackedPsnrBound);
    EXPECT_LT(packed.Gif.size(), plain.Gif.size());
}

INSTANTIATE_TEST_SUITE_P(Job, PackedStill, testing::ValuesIn(StillCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadValue {
    std::string option;
    std::string message;
};

TEST(PackOptions, BadValuesAreOptionErrors) {
    const BadValue cases[] = {
        {"pack='yes'", std::string(engmsg::BadPack) + "yes"},
        {"pack=''", std::string(engmsg::BadPack)},
        {"loss='101'", std::string(engmsg::BadLoss) + "loss='101'"},
        {"loss='-1'", std::string(engmsg::BadLoss) + "loss='-1'"},
        {"loss='$10'", std::string(engmsg::BadLoss) + "loss='$10'"},
        {"maxb='0'", std::string(engmsg::BadMaxBytes) + "maxb='0'"},
        {"maxb='12k'", std::string(engmsg::BadMaxBytes) + "maxb='12k'"},
        {"maxb='99999999999999999999'", std::string(engmsg::BadMaxBytes) + "maxb='99999999999999999999'"},
    };
    for (const BadValue& c : cases) {
        const ParsedOptions parsed = ParseOptions("text='x' " + c.option + " ");
        EXPECT_TRUE(parsed.Errors.Any) << c.option;
        EXPECT_EQ(parsed.Errors.Message, c.message);
    }
    const ParsedOptions good = ParseOptions("text='x' pack='false' pack='true' loss='100' maxb='1000' ");
    EXPECT_FALSE(good.Errors.Any) << good.Errors.Message;
    EXPECT_EQ(good.Request.Packing, (PackSettings{true, 100, 1000}));
}

}  // namespace
}  // namespace quillon
