// CMYK and YCCK JPEG files, as print work leaves them, decode to the colours ImageMagick gives
// them in sRGB.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/PictureFile.h"
#include "tests/platform/FourChannelJpeg.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

constexpr int Width = 64, Height = 32;

// Every mix of the four inks: cyan across, magenta down, yellow against cyan, and black in four
// steps from none to full over 16 x 16 tiles.
std::vector<std::uint8_t> InkMixes() {
    std::vector<std::uint8_t> ink;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            ink.push_back(static_cast<std::uint8_t>(4 * x + 2));
            ink.push_back(static_cast<std::uint8_t>(8 * y));
            ink.push_back(static_cast<std::uint8_t>(255 - 4 * x));
            ink.push_back(static_cast<std::uint8_t>(85 * ((x / 16 + y / 16) % 4)));
        }
    }
    return ink;
}

// The largest difference of a channel between the picture and ImageMagick's sRGB of reference.
int LargestDifference(const std::string& picture, const std::string& reference, const std::filesystem::path& dir) {
    const std::string ppm = (dir / "reference.ppm").string();
    const std::string convert = "/usr/bin/convert " + reference + " -colorspace sRGB -depth 8 " + ppm;
    EXPECT_EQ(std::system(convert.c_str()), 0) << convert;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> expected = test::ReadPpm(ppm, width, height);
    const auto bitmap = LoadPicture(picture, 1'000'000);
    EXPECT_EQ(bitmap->GetWidth(), width);
    EXPECT_EQ(bitmap->GetHeight(), height);
    if (bitmap->GetWidth() != width || bitmap->GetHeight() != height) return 255;
    int largest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = bitmap->GetPixel(x, y), want = expected[static_cast<std::size_t>(y * width + x)];
            for (int shift = 0; shift <= 16; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                                     static_cast<int>((want >> shift) & 0xFF)));
        }
    }
    return largest;
}

// Both decoders run the same libjpeg on the same file, so the channels they give are the same;
// only the step from ink to sRGB may round differently (ImageMagick works in 16 bits). A file
// without the Adobe marker holds its ink uninverted; ImageMagick inverts every CMYK JPEG, so its
// reference is the same ink written with the marker, whose coding rounds a little differently.
TEST(CmykJpeg, DecodesToTheColoursImageMagickConvertsItTo) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dir = test::ProcessTempDir("quillon_cmyk_jpeg");
    std::filesystem::create_directories(dir);
    const auto path = [&dir](const char* name) { return (dir / name).string(); };
    const std::string makeByImageMagick = "/usr/bin/convert -size 64x32 gradient:'#FF2000'-'#0040C0' -fill '#10E040' "
                                          "-draw 'rectangle 8,8 23,23' -colorspace CMYK -quality 90 " +
                                          path("imagemagick.jpg");
    ASSERT_EQ(std::system(makeByImageMagick.c_str()), 0);
    const std::vector<std::uint8_t> ink = InkMixes();
    test::WriteInkJpeg(path("cmyk_adobe.jpg"), Width, Height, ink, test::InkCoding::Cmyk, true);
    test::WriteInkJpeg(path("ycck_adobe.jpg"), Width, Height, ink, test::InkCoding::Ycck, true);
    test::WriteInkJpeg(path("cmyk_plain.jpg"), Width, Height, ink, test::InkCoding::Cmyk, false);

    struct Case {
        const char* picture;
        const char* reference;  // the file ImageMagick converts
        int tolerance;
    };
    const Case cases[] = {
        {"imagemagick.jpg", "imagemagick.jpg", 1},
        {"cmyk_adobe.jpg", "cmyk_adobe.jpg", 1},
        {"ycck_adobe.jpg", "ycck_adobe.jpg", 1},
        {"cmyk_plain.jpg", "cmyk_adobe.jpg", 2},
    };
    for (const Case& c : cases) {
        const int largest = LargestDifference(path(c.picture), path(c.reference), dir);
        EXPECT_LE(largest, c.tolerance) << c.picture;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillon
