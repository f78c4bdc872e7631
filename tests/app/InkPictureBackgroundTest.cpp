// A background picture from print work, a CMYK JPEG as ImageMagick writes it, is stretched under
// the text in the colours ImageMagick converts it to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/RunQuillon.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(InkPictureBackground, ShowsInTheColoursImageMagickGivesIt) {
    if (!fs::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const fs::path dir = test::ProcessTempDir("quillon_ink_background");
    fs::create_directories(dir);
    const std::string picture = (dir / "print.jpg").string(), shown = (dir / "print.ppm").string();
    // Blue on the left, red on the right; the text stays in the middle, clear of both corners.
    const std::string make = "/usr/bin/convert -size 40x20 xc:'#3264C8' -fill '#C83214' -draw 'rectangle 20,0 39,19' "
                             "-colorspace CMYK -quality 95 " + picture;
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(std::system(("/usr/bin/convert " + picture + " -colorspace sRGB -depth 8 " + shown).c_str()), 0);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = test::ReadPpm(shown, width, height);
    ASSERT_EQ(width, 40);

    const fs::path out = dir / "out.gif";
    const test::Outcome o = test::RunQuillon({"bimg=" + picture, "text=Hi", "colr=white", "size=20", "outp=" + out.string()}, dir);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    std::ifstream in(out, std::ios::binary);
    const test::GiflibGif gif = test::DecodeWithGiflib({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    ASSERT_EQ(gif.frames.size(), 1u);
    const test::GiflibFrame& frame = gif.frames[0];
    const test::GiflibColorTable& table = frame.localTable ? *frame.localTable : *gif.globalTable;
    // The corners take the picture's corners; ImageMagick rounds the ink's colours one step down
    // at most where this program rounds to the nearest, and a table of few colours keeps them.
    const struct {
        int x, y;  // in the GIF
        std::uint32_t want;
    } corners[] = {{0, 0, expected.front()}, {frame.width - 1, frame.height - 1, expected.back()}};
    for (const auto& corner : corners) {
        const test::GiflibColor got =
            table.colors.at(frame.pixels.at(static_cast<std::size_t>(corner.y * frame.width + corner.x)));
        EXPECT_NEAR(got.red, corner.want & 0xFF, 1) << corner.x << "," << corner.y;
        EXPECT_NEAR(got.green, (corner.want >> 8) & 0xFF, 1) << corner.x << "," << corner.y;
        EXPECT_NEAR(got.blue, (corner.want >> 16) & 0xFF, 1) << corner.x << "," << corner.y;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
