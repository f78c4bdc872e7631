// Runs the quillon program itself and checks its exit codes, output streams and files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/FontMatchCacheFile.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

using Outcome = test::ProgramRun;
using test::ReadWholeFile;

// Gives the tests a temporary folder, dir_, for input, output and cache files, so that a run can
// be judged by what it leaves there. Simple cases go through Quillon(); those that need a chosen
// working folder or environment call RunProgram directly with options. Images are checked by their
// GIF signature or byte for byte against an earlier run, so no reference image is stored. The exit
// codes told apart are 0 for an image made as asked, 1 for a platform error and 2 for an option
// error.
class CommandLineTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    // googletest calls this after a failed ASSERT too, so one test's out.gif or cache cannot reach
    // the next test in the same process, which uses the same path.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Outcome Quillon(const std::vector<std::string>& arguments) {
        return test::RunProgram(test::BinaryDir() + "/quillon", arguments, dir_);
    }

    std::string Out() const { return (dir_ / "out.gif").string(); }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_command_line_test");
};

TEST_F(CommandLineTest, ConvertsAndExitsWithZero) {
    // No shell is involved here: the apostrophes reach the program as part of each argument.
    const Outcome o = Quillon({"colr='red'", "back='white'", "text='Hello'", "outp='" + Out() + "'"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadWholeFile(Out()).substr(0, 6), "GIF87a");
}

TEST_F(CommandLineTest, ApostrophesTakenByTheShellAreRestored) {
    // What bash passes for: quillon colr='red' text='Hello world' outp='...'
    const Outcome o = Quillon({"colr=red", "text=Hello world", "outp=" + Out()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(Out()));
}

TEST_F(CommandLineTest, TextSplitOverArgumentsIsJoinedByOneBlank) {
    // The opening apostrophe is in one argument and the closing one in the next, so the value has
    // to be put together across both.
    const Outcome o = Quillon({"text='Hello", "world'", "outp='" + Out() + "'"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
}

TEST_F(CommandLineTest, OptionErrorWritesTheErrorImageAndExitsWithTwo) {
    const Outcome o = Quillon({"text='Hi'", "SIZE='12'", "outp='" + Out() + "'"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, "quillon: Unknown parameter - SIZE\n");
    EXPECT_EQ(ReadWholeFile(Out()).substr(0, 6), "GIF87a");
}

TEST_F(CommandLineTest, PlatformErrorsPrintTheReportExitWithOneAndKeepTheOldFile) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first run starts.
    std::ofstream(Out()) << "previous";
    struct Case {
        std::vector<std::string> arguments;
        std::string report;
    };
    // The picture case names out.gif itself as bimg: its content "previous" is the unreadable
    // picture, so that case relies on the earlier runs having left the file alone. In the last
    // case 80016 x 80019 is twice the border of 40000 plus 16 x 19, and both sides exceed 65535.
    const Case cases[] = {
        {{"bord='ten'", "text='Hi'", "outp='" + Out() + "'"},
         "quillon: 'ten' is not a valid integer value (EConvertError)\n"},
        {{"file='" + (dir_ / "none.txt").string() + "'", "outp='" + Out() + "'"},
         "quillon: Cannot open file \"" + (dir_ / "none.txt").string() +
             "\". No such file or directory (EFOpenError)\n"},
        {{"bimg='" + Out() + "'", "text='Hi'", "outp='" + Out() + "'"},
         "quillon: Cannot read the picture \"" + Out() +
             "\": not a picture Quillon reads (it reads BMP, PNG and JPEG) (EInvalidGraphic)\n"},
        {{"bord='40000'", "text='Hi'", "outp='" + Out() + "'"},
         "quillon: Image of 80016 x 80019 pixels is larger than a GIF can hold (65535 x 65535) (GIFException)\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = Quillon(c.arguments);
        EXPECT_EQ(o.exitCode, 1) << c.arguments[0];
        EXPECT_EQ(o.err, c.report);
        EXPECT_EQ(ReadWholeFile(Out()), "previous");
    }
    // The folder "no" is never made, so the output file cannot be created.
    const Outcome o = Quillon({"text='Hi'", "outp='" + (dir_ / "no" / "out.gif").string() + "'"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("(EFCreateError)\n"), std::string::npos) << o.err;
    // The one entry left is out.gif: none of the five runs may leave a temporary file behind, nor
    // may the last one create the folder "no".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

#if !QUILLON_HAS_WINDOWS  // with windows, no arguments open them (tests/ui/WindowModeTest.cpp)
TEST_F(CommandLineTest, NoArgumentsWithoutWindowsPointToTheHelp) {
    const Outcome none = Quillon({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("no settings window"), std::string::npos);
    EXPECT_EQ(none.out, "");
}
#endif

// Without outp the image goes into the current folder, whatever folder the program is in.
TEST_F(CommandLineTest, WithoutOutputNameTheImageGoesIntoTheCurrentFolder) {
    const test::ProgramRun run =
        test::RunProgram(test::BinaryDir() + "/quillon", {"text='Hi'"}, dir_, {"", {}, dir_});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // QuillonError.gif is the default output name, used here by a run that succeeds.
    EXPECT_EQ(ReadWholeFile(dir_ / "QuillonError.gif").substr(0, 6), "GIF87a");
    EXPECT_FALSE(std::filesystem::exists(test::BinaryDir() + "/QuillonError.gif"));
}

// The face match cache only saves time: without it, when it is made and when it is used (also
// for a character that needs a fallback face), the image is the same.
TEST_F(CommandLineTest, FontMatchCacheNeverChangesTheImage) {
    const std::string program = test::BinaryDir() + "/quillon";
    // The three escaped bytes are UTF-8 for U+2603, the snowman, which is the character meant to
    // need a fallback face.
    const std::vector<std::string> arguments = {"text='Snow \xE2\x98\x83 man'", "font='Times New Roman'", "bold='true'",
                                                "outp='out.gif'"};
    const auto cache = dir_ / "cache";
    // A name without "=" is taken out of the child's environment. Both have to go, because a cache
    // folder is by convention looked for under HOME when XDG_CACHE_HOME is unset.
    const test::ProgramOptions noCache{"", {"XDG_CACHE_HOME", "HOME"}, dir_};
    const test::ProgramOptions withCache{"", {"XDG_CACHE_HOME=" + cache.string()}, dir_};

    ASSERT_EQ(test::RunProgram(program, arguments, dir_, noCache).exitCode, 0);
    const std::string uncached = ReadWholeFile(dir_ / "out.gif");
    EXPECT_FALSE(std::filesystem::exists(cache));
    ASSERT_EQ(test::RunProgram(program, arguments, dir_, withCache).exitCode, 0);
    EXPECT_EQ(ReadWholeFile(dir_ / "out.gif"), uncached);
    // Fatal on failure, since the third run tests the use of a cache only if the second one made
    // it.
    ASSERT_TRUE(std::filesystem::exists(cache / "quillon"));
    ASSERT_EQ(test::RunProgram(program, arguments, dir_, withCache).exitCode, 0);
    EXPECT_EQ(ReadWholeFile(dir_ / "out.gif"), uncached);
}

// The cache is a file in the user's folder: one that names a bitmap font for the face (edited by
// hand, or left by another version) must neither crash the program nor change the image, and
// the fresh answer takes its place.
TEST_F(CommandLineTest, CachedBitmapFontIsMatchedAfresh) {
    const std::string program = test::BinaryDir() + "/quillon";
    const std::vector<std::string> arguments = {"text='Hello'", "outp='out.gif'"};
    const auto cache = dir_ / "cache";
    const test::ProgramOptions noCache{"", {"XDG_CACHE_HOME", "HOME"}, dir_};
    const test::ProgramOptions withCache{"", {"XDG_CACHE_HOME=" + cache.string()}, dir_};
    const std::string bitmapFont = test::SourceDir() + "/tests/ui/data/fonts/BitmapTest.bdf";

    ASSERT_EQ(test::RunProgram(program, arguments, dir_, noCache).exitCode, 0);
    const std::string uncached = ReadWholeFile(dir_ / "out.gif");
    ASSERT_EQ(test::RunProgram(program, arguments, dir_, withCache).exitCode, 0);
    // Exactly one file makes the next line valid: dereferencing the iterator of an empty folder is
    // undefined, and with two files the choice would be arbitrary.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(cache / "quillon"), std::filesystem::directory_iterator()), 1);
    const auto cacheFile = std::filesystem::directory_iterator(cache / "quillon")->path();
    // If no face were redirected, the run below would meet an ordinary cache and prove nothing, so
    // the test stops here.
    ASSERT_TRUE(test::PointCachedFacesAt(cacheFile, bitmapFont));

    const Outcome o = test::RunProgram(program, arguments, dir_, withCache);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadWholeFile(dir_ / "out.gif"), uncached);
    // An unchanged image alone could also come from ignoring the entry on each run; this shows
    // that the file no longer names the bitmap font.
    EXPECT_FALSE(test::CacheNamesFontFile(cacheFile, bitmapFont));
}

}  // namespace
}  // namespace quillon
