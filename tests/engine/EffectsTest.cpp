#include "engine/Effects.h"
#include "platform/image/ImageMessages.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "platform/core/SystemReason.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

constexpr int Size = 40;

std::unique_ptr<Bitmap> Plain(int width, int height, std::uint32_t colour, PixelFormat format = PixelFormat::Device) {
    auto bitmap = std::make_unique<Bitmap>(width, height, format);
    bitmap->Fill(colour);
    return bitmap;
}

std::uint32_t Grey(int level) { return static_cast<std::uint32_t>(level * 0x010101); }

struct BevelCase {
    const char* name;
    bool pressed;
    int bevel;
    int x, y;
    std::uint32_t expected;
};

class BevelOnGrey : public testing::TestWithParam<BevelCase> {};

// In the job's 24 bits (shaded in place from tables) as in the device format (pixel by pixel).
TEST_P(BevelOnGrey, ShadesThePixel) {
    const BevelCase& c = GetParam();
    for (const PixelFormat format : {PixelFormat::Device, PixelFormat::Bits24}) {
        const auto source = Plain(Size, Size, Grey(128), format);
        const auto result = Buttonize(nullptr, *source, true, c.pressed, c.bevel);
        EXPECT_EQ(result->GetPixel(c.x, c.y), c.expected) << static_cast<int>(format);
    }
}

// A bevel over pixels of every kind of colour shades each channel as the device format's pixel
// by pixel steps do, raised and pressed, narrow and wide.
TEST(Buttonize, TwentyFourBitRowsShadeAsPixelByPixel) {
    for (const int bevel : {1, 3, 10, 17}) {
        for (const bool pressed : {false, true}) {
            Bitmap device(37, 29), rows(37, 29, PixelFormat::Bits24);
            std::uint32_t seed = 11;
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 37; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    device.SetPixel(x, y, seed >> 8);
                    rows.SetPixel(x, y, seed >> 8);
                }
            const auto expected = Buttonize(nullptr, device, true, pressed, bevel);
            const auto shaded = Buttonize(nullptr, rows, true, pressed, bevel);
            int differ = 0;
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 37; ++x) differ += shaded->GetPixel(x, y) != expected->GetPixel(x, y);
            EXPECT_EQ(differ, 0) << "bevel " << bevel << (pressed ? " pressed" : "");
        }
    }
}

constexpr int Last = Size - 1;

INSTANTIATE_TEST_SUITE_P(
    Pixels, BevelOnGrey,
    testing::Values(BevelCase{"raised_left_edge_white", false, 10, 0, 20, Grey(255)},
                    BevelCase{"raised_left_edge_top_corner", false, 10, 0, 0, Grey(255)},
                    BevelCase{"raised_left_d7_p30", false, 10, 7, 20, Grey(204)},
                    BevelCase{"raised_left_d7_first_row_of_left_strip_only", false, 10, 7, 8, Grey(204)},
                    BevelCase{"raised_left_d10_unchanged", false, 10, 10, 20, Grey(128)},
                    BevelCase{"raised_right_d1_p90", false, 10, Last, 20, Grey(13)},
                    BevelCase{"raised_right_d1_row2", false, 10, Last, 2, Grey(13)},
                    BevelCase{"raised_right_d7_p30", false, 10, Size - 7, 20, Grey(90)},
                    BevelCase{"raised_inside_unchanged", false, 10, 20, 20, Grey(128)},
                    BevelCase{"raised_left_and_top_twice", false, 10, 7, 7, Grey(255)},
                    BevelCase{"raised_bottom_right_darkened_twice", false, 10, Last, Last, Grey(1)},
                    BevelCase{"raised_bottom_left_left_strip_only", false, 10, 0, Last, Grey(255)},
                    BevelCase{"pressed_left_edge_black", true, 10, 0, 20, Grey(0)},
                    BevelCase{"pressed_right_d1_white", true, 10, Last, 20, Grey(255)},
                    BevelCase{"bw8_right_d1_p88", false, 8, Last, 20, Grey(15)},
                    BevelCase{"bw8_right_d3_p62", false, 8, Size - 3, 20, Grey(49)},
                    BevelCase{"bw0_draws_no_bevel", false, 0, 0, 20, Grey(128)},
                    BevelCase{"negative_bw_draws_no_bevel", false, -5, 0, 20, Grey(128)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Buttonize, CornerPixelIsShadedByTopThenRight) {
    const auto source = Plain(Size, Size, Grey(128));
    const auto result = Buttonize(nullptr, *source, true, false, 10);
    // The last column of row 1 lies on the mitre of the top and right strips, both at d = 1:
    // lightened by 90 percent (to 255), then darkened by 90 percent (25.5, to the even 26).
    EXPECT_EQ(result->GetPixel(Last, 1), Grey(26));
    EXPECT_FALSE(result->GetTransparent());
}

TEST(Buttonize, SmallPictureStretchedUnderALargerImage) {
    const auto picture = std::make_unique<Bitmap>(2, 2);
    const std::uint32_t colours[2][2] = {{0x111111, 0x222222}, {0x333333, 0x444444}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, colours[y][x]);
    }
    auto image = Plain(4, 4, 0xFFFFFF);
    image->SetPixel(2, 1, 0x0000FF);  // a text pixel keeps its colour
    const auto result = Buttonize(picture.get(), *image, false, false, 10);
    // Columns 0, 1, 2, 3 sample 0, 0, 1 and, one past the edge, the edge column 1.
    const int sample[4] = {0, 0, 1, 1};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t want = x == 2 && y == 1 ? 0x0000FF : colours[sample[y]][sample[x]];
            EXPECT_EQ(result->GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(Buttonize, ImageWithoutPixelsSkipsThePicture) {
    const auto picture = Plain(2, 2, 0x123456);
    const Bitmap empty;
    const auto result = Buttonize(picture.get(), empty, true, false, 10);
    EXPECT_TRUE(result->GetEmpty());
}

// A part of an image, shaded on its own with the image's key colour, comes out as the same part
// of the whole image's result: for parts on every edge and corner, across the mitres, inside,
// under a picture and with both looks.
TEST(ButtonizePart, APartComesOutAsThatPartOfTheWhole) {
    constexpr int W = 30, H = 20;
    Bitmap image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) image.SetPixel(x, y, (x * 7 + y * 3) % 5 == 0 ? 0x2040C0 : 0xE0E0E0);
    Bitmap picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.SetPixel(x, y, static_cast<std::uint32_t>(x * 30 | (y * 50) << 8));
    const Rect parts[] = {{0, 0, W, H}, {0, 0, 5, 5}, {25, 15, 30, 20}, {12, 0, 13, 20}, {0, 8, 30, 9}, {10, 6, 14, 9}};
    for (const bool pressed : {false, true}) {
        for (const Bitmap* bg : {static_cast<const Bitmap*>(nullptr), static_cast<const Bitmap*>(&picture)}) {
            const auto whole = Buttonize(bg, image, true, pressed, 6);
            for (const Rect& r : parts) {
                SCOPED_TRACE(std::to_string(r.Left) + "," + std::to_string(r.Top) + " pressed " + std::to_string(pressed));
                Bitmap part(r.Width(), r.Height());
                part.SetTransparent(true);
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) part.SetPixel(x - r.Left, y - r.Top, image.GetPixel(x, y));
                ButtonizePart(bg, part, ImagePart{r.Left, r.Top, W, H}, image.GetPixel(0, 0), true, pressed, 6);
                EXPECT_FALSE(part.GetTransparent());
                int wrong = 0;
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) wrong += part.GetPixel(x - r.Left, y - r.Top) != whole->GetPixel(x, y);
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(RoundTo40Bits, TheFortyFirstBitRoundsTheMagnitudeUp) {
    EXPECT_EQ(RoundTo40Bits(0.5L), 0.5L);
    EXPECT_EQ(RoundTo40Bits(1 + std::ldexp(1.0L, -40)), 1 + std::ldexp(1.0L, -39));
    EXPECT_EQ(RoundTo40Bits(1 + std::ldexp(1.0L, -41)), 1.0L);
    EXPECT_EQ(RoundTo40Bits(-(1 + std::ldexp(1.0L, -40))), -(1 + std::ldexp(1.0L, -39)));
}

class ApplyEffectsTest : public testing::Test {
protected:
    void SetUp() override {
        job.WorkBitmap = Plain(30, 30, Grey(128));
        job.WorkBitmap->SetTransparent(true);
    }

    JobState job{JobRequest{}};
};

TEST_F(ApplyEffectsTest, NothingAskedLeavesTheBitmapAndItsTransparency) {
    const Bitmap* before = job.WorkBitmap.get();
    ApplyEffects(job);
    EXPECT_EQ(job.WorkBitmap.get(), before);
    EXPECT_TRUE(job.WorkBitmap->GetTransparent());
}

TEST_F(ApplyEffectsTest, MissingPictureIsIgnoredButTurnsTransparencyOff) {
    job.BackgroundImageName = "/nonexistent/background.bmp";
    ApplyEffects(job);
    EXPECT_FALSE(job.WorkBitmap->GetTransparent());
    EXPECT_EQ(job.WorkBitmap->GetPixel(5, 5), Grey(128));
}

TEST_F(ApplyEffectsTest, UnreadablePictureIsThePlatformError) {
    job.BackgroundImageName = "/proc/self/status";
    try {
        ApplyEffects(job);
        FAIL() << "no error";
    } catch (const InvalidGraphic& error) {
        EXPECT_EQ(error.what(), platmsg::PictureUnreadable(job.BackgroundImageName, platmsg::NotAPicture));
    }
}

// Only a picture that is not there is left out with a warning; one that is there but may not be
// read stops the job, as an unreadable text file does. Each case runs in a child process, as an
// unprivileged user when the tests run privileged (permissions do not hold back the superuser).
struct PictureAccessCase {
    const char* name;
    const char* picture;  // under the test's folder
    bool readable;        // false: the job fails with "Permission denied"
};

const PictureAccessCase PictureAccessCases[] = {
    {"MissingFile", "none.bmp", true},
    {"MissingFolderOnTheWay", "nowhere/none.bmp", true},
    {"AFileOnTheWay", "picture.bmp/none.bmp", true},
    {"FileThatMayNotBeRead", "locked.bmp", false},
    {"FolderOnTheWayThatMayNotBeSearched", "closed/picture.bmp", false},
};

class PictureAccess : public testing::TestWithParam<PictureAccessCase> {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "closed");
        for (const char* name : {"picture.bmp", "locked.bmp", "closed/picture.bmp"}) {
            Bitmap picture(2, 2);
            FileStream file((dir_ / name).string(), FileMode::Create);
            picture.SaveToStream(file);
        }
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        std::filesystem::permissions(dir_ / "locked.bmp", std::filesystem::perms::none);
        std::filesystem::permissions(dir_ / "closed", std::filesystem::perms(0600));
    }
    void TearDown() override {
        std::filesystem::permissions(dir_ / "closed", std::filesystem::perms(0700));
        std::filesystem::remove_all(dir_);
    }

    // The child's exit code: 0 when the outcome is the expected one, else which part failed.
    static int InChild(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            const bool privileged = ::geteuid() == 0;
            if (privileged && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_picture_access");
};

TEST_P(PictureAccess, OnlyAMissingPictureIsLeftOutWithAWarning) {
    const PictureAccessCase& c = GetParam();
    const std::string picture = (dir_ / c.picture).string();
    const int outcome = InChild([&] {
        std::vector<std::string> warnings;
        JobContext context;
        context.Warnings = [&warnings](const std::string& message) { warnings.push_back(message); };
        JobState job(JobRequest{}, context);
        job.WorkBitmap = Plain(8, 8, Grey(128));
        job.BackgroundImageName = picture;
        try {
            ApplyEffects(job);
        } catch (const FileOpenError& error) {
            if (c.readable) return 1;
            return error.what() == platmsg::CannotOpenFile(picture, SystemReason(EACCES)) ? 0 : 2;
        }
        if (!c.readable) return 3;
        return warnings == std::vector<std::string>{engmsg::PictureNotFound + picture} ? 0 : 4;
    });
    EXPECT_EQ(outcome, 0);
}

INSTANTIATE_TEST_SUITE_P(ApplyEffects, PictureAccess, testing::ValuesIn(PictureAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyEffectsTest, APicturesTransparentPartsShowTheBackgroundColour) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const auto dir = test::ProcessTempDir("quillon_picture_matte");
    std::filesystem::create_directories(dir);
    // Left half clear (transparent black, as ImageMagick stores it), right half opaque red.
    const std::string png = (dir / "half.png").string();
    ASSERT_EQ(std::system(("/usr/bin/convert -size 4x1 xc:none -fill red -draw 'rectangle 2,0 3,0' PNG32:" + png).c_str()), 0);
    job.BackColour = Grey(128);  // the colour the text was drawn on, as the layout leaves it
    job.BackgroundImageName = png;
    ApplyEffects(job);
    EXPECT_EQ(job.WorkBitmap->GetPixel(0, 5), Grey(128));
    EXPECT_EQ(job.WorkBitmap->GetPixel(29, 5), 0x0000FFu);
    std::filesystem::remove_all(dir);
}

TEST_F(ApplyEffectsTest, BevelShadesTheBitmap) {
    job.ButtonEffect = true;
    job.BevelWidth = 10;
    ApplyEffects(job);
    EXPECT_EQ(job.WorkBitmap->GetPixel(0, 15), Grey(255));
    EXPECT_FALSE(job.WorkBitmap->GetTransparent());
}

// A picture file smaller or larger than the image on either side: each image pixel of the
// background colour takes the picture pixel at round(x * pictureWidth / width), clamped to the
// last column (rows likewise). The image's odd sides keep every product off a half, so plain
// integer rounding is the whole rule here.
struct PictureSideCase {
    const char* name;
    int pictureWidth, pictureHeight;
};

const PictureSideCase PictureSideCases[] = {
    {"SmallerOnBothSides", 5, 4},
    {"LargerOnBothSides", 70, 60},
    {"NarrowerButTaller", 5, 60},
    {"WiderButLower", 70, 4},
};

class PictureSides : public testing::TestWithParam<PictureSideCase> {};

TEST_P(PictureSides, EachPixelTakesTheNearestPicturePixel) {
    const PictureSideCase& c = GetParam();
    constexpr int Width = 31, Height = 29;
    const auto dir = test::ProcessTempDir("quillon_picture_sides");
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "picture.bmp").string();
    const auto colourAt = [](int x, int y) { return static_cast<std::uint32_t>(x | y << 8 | 0x40 << 16); };
    {
        Bitmap picture(c.pictureWidth, c.pictureHeight);
        for (int y = 0; y < c.pictureHeight; ++y) {
            for (int x = 0; x < c.pictureWidth; ++x) picture.SetPixel(x, y, colourAt(x, y));
        }
        FileStream out(file, FileMode::Create);
        picture.SaveToStream(out);
    }
    JobState job{JobRequest{}};
    job.WorkBitmap = Plain(Width, Height, Grey(128));
    job.BackgroundImageName = file;
    ApplyEffects(job);
    const auto nearest = [](int at, int pictureSide, int side) {
        return std::min((2 * at * pictureSide + side) / (2 * side), pictureSide - 1);
    };
    int wrong = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t want = colourAt(nearest(x, c.pictureWidth, Width), nearest(y, c.pictureHeight, Height));
            if (job.WorkBitmap->GetPixel(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << job.WorkBitmap->GetPixel(x, y)
                              << " instead of " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ApplyEffects, PictureSides, testing::ValuesIn(PictureSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
