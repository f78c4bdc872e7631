// pack='true' on animations: every frame, as ImageMagick composes it, stays within the bound of
// the plain animation's frame, and the file is smaller; a typed frame after the first holds only
// the rectangle it changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "engine/PackedGif.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/ImageMagickFrames.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// A pixel see-through in one frame and not in the other is the largest error there is.
double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double squares = 0;
    for (std::size_t p = 0; p < a.size(); p += 4) {
        // Two see-through pixels count as equal whatever their colour bytes hold, since none of
        // that colour is shown.
        if (a[p + 3] == 0 && b[p + 3] == 0) continue;
        if ((a[p + 3] == 0) != (b[p + 3] == 0)) return 0;
        for (int c = 0; c < 3; ++c) squares += (a[p + c] - b[p + c]) * (a[p + c] - b[p + c]);
    }
    // The mean is over three channels of all pixels, see-through ones included. A frame where
    // every channel is off by 5 gives 10 * log10(65025 / 25), about 34.2 dB; equal frames return
    // infinity, which passes any bound and avoids dividing by zero.
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255 * 3 * (a.size() / 4) / squares);
}

// The name becomes the end of the gtest name, so it must be unique and hold only letters, digits
// and underscores.
struct AnimationCase {
    const char* name;
    std::string options;
};

class PackedAnimation : public testing::TestWithParam<AnimationCase> {
protected:
    // A fatal failure here keeps the test body from running, so no case is judged without its ramp
    // picture.
    void SetUp() override {
        std::filesystem::create_directories(dir_);
        const std::string ramp = "/usr/bin/convert -size 120x40 gradient:'#204080-#F0C060' 'BMP3:" + (dir_ / "ramp.bmp").string() + "'";
        ASSERT_EQ(std::system(ramp.c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Extra options go straight after the case's own, so they need their leading space. A failed
    // job is only recorded as a test failure, and the path is returned all the same.
    std::filesystem::path Write(const std::string& extra, const std::string& name) {
        std::string options = GetParam().options;
        const std::size_t at = options.find("RAMP");
        // Replaces the first RAMP only; 4 is the length of that word.
        if (at != std::string::npos) options.replace(at, 4, (dir_ / "ramp.bmp").string());
        const std::filesystem::path out = dir_ / name;
        const JobResult result = MakeGifFile(options + extra + " outp='" + out.string() + "' ", nullptr, {});
        EXPECT_FALSE(result.Errors.Any) << result.Errors.Message;
        return out;
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_packed_animation");
};

const AnimationCase AnimationCases[] = {
    {"type", "colr='navy' back='$F0F0E0' font='Liberation Sans' size='20' text='Hello, animated world!' anim='type'"},
    {"type_transparent", "colr='green' back='white' size='16' tran='true' text='See through' anim='type'"},
    {"type_button", "colr='white' back='$205080' size='18' butn='true' bbrd='6' text='Raised' anim='type'"},
    {"type_picture", "colr='black' back='white' size='18' bimg='RAMP' text='On a ramp' anim='type'"},
    {"type_emoji", "colr='red' back='white' size='20' text='Hi 😀 👍🏽 ok' anim='type'"},
    {"blink_transparent", "colr='maroon' back='yellow' size='16' tran='true' text='Blink' anim='blink'"},
    {"scroll", "colr='navy' back='$E0E0FF' size='14' text='Scroll along' anim='scroll' butn='true'"},
};

TEST_P(PackedAnimation, EveryComposedFrameStaysWithinTheBound) {
    const std::filesystem::path plain = Write("", "plain.gif"), packed = Write(" pack='true'", "packed.gif");
    // giflib gives the frames as stored, with their own rectangles and indices, while ImageMagick
    // below gives them composed. Both animations are composed at the packed file's screen size, so
    // that Psnr can walk them pixel by pixel.
    const test::GiflibGif gif = test::DecodeWithGiflib([&] {
        std::ifstream in(packed, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }());
    const auto a = test::CoalescedRgbaFrames(plain, gif.screenWidth, gif.screenHeight);
    const auto b = test::CoalescedRgbaFrames(packed, gif.screenWidth, gif.screenHeight);
    ASSERT_GT(a.size(), 1u);
    // Fatal, because the loop below indexes both lists by the first one's length.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) EXPECT_GE(Psnr(a[f], b[f]), PackedPsnrBound) << "frame " << f;
    EXPECT_LT(std::filesystem::file_size(packed), std::filesystem::file_size(plain));
    // One shared table of the colours the frames use, in the smallest size that holds them.
    ASSERT_TRUE(gif.globalTable.has_value());
    std::set<int> used;
    for (const auto& frame : gif.frames) used.insert(frame.pixels.begin(), frame.pixels.end());
    // The set is ordered, so its highest index plus one equals its size only when the indices run
    // from 0 without a gap: {0, 1, 2} gives 3 and 3, {0, 1, 3} gives 4 and 3.
    EXPECT_EQ(*used.rbegin() + 1, static_cast<int>(used.size()));
    // A GIF table has at least two entries and doubles from there, so five used colours need a
    // table of 8.
    std::size_t tableSize = 2;
    while (tableSize < used.size()) tableSize *= 2;
    EXPECT_EQ(gif.globalTable->colors.size(), tableSize);
    // The first frame covers the screen; a typed one after it only what it changes.
    EXPECT_EQ(gif.frames.at(0).width * gif.frames.at(0).height, gif.screenWidth * gif.screenHeight);
    // The quotes are part of the search, so only the option value matches; blink and scroll cases
    // skip the area check.
    if (GetParam().options.find("'type'") != std::string::npos) {
        for (std::size_t f = 1; f < gif.frames.size(); ++f)
            EXPECT_LT(gif.frames[f].width * gif.frames[f].height, gif.screenWidth * gif.screenHeight / 2) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Job, PackedAnimation, testing::ValuesIn(AnimationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
