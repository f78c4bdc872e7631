// The output pixel limit seen from the command line: a request for a huge image is refused
// before any bitmap exists, with a message that says how large, the limit and how to raise it;
// and a raised limit that the memory cannot meet ends in a plain error, not an abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "platform/core/CoreMessages.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// size 1000 and four lines of 50 letters: a few hundred bytes asking for about 140 megapixels.
std::string HugeText() {
    std::string text;
    for (const char letter : std::string("ABCD")) text += (text.empty() ? "" : "\r\n") + std::string(50, letter);
    return text;
}

TEST(OutputPixelLimitTest, ImagesOverTheLimitAreRefusedAndTheOldFileKept) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // outp= is added
        std::vector<std::string> environment;  // the limits' variables, NAME=VALUE; unset when not named
        int exitCode;
        std::vector<std::string> stderrHas;
        std::string stderrLacks = {};
    };
    const std::string over = "is over the output pixel limit of ";
    const std::string pixels = engmsg::MaxPixelsVariable, seconds = engmsg::MaxSecondsVariable;
    const std::string thousandLetters = "text=" + std::string(1000, 'm');
    const Case cases[] = {
        {"huge_text_default_limit", {"size=1000", "text=" + HugeText()}, {}, 1,
         {"Image of at least ", over + "128000000 pixels (128.0 megapixels)", "set QUILLON_MAX_PIXELS to raise it"}},
        {"small_limit", {"text=Hi"}, {pixels + "=1000"}, 1, {over + "1000 pixels;"}},
        {"limit_not_a_number", {"text=Hi"}, {pixels + "=1k"}, 1, {std::string(engmsg::BadPixelLimit) + "1k'"}},
        // An option the parse cannot take stops the job before its lines are measured.
        {"bad_option_before_bad_limit", {"text=Hi", "bord=ten"}, {pixels + "=1k"}, 1, {"'ten'"}, engmsg::BadPixelLimit},
        // The error image obeys the limit too: the option error is reported, without an image.
        {"error_image_over_the_limit", {"text=Hi", "bord=6000", "SIZE=1"}, {}, 2,
         {"Unknown parameter - SIZE", "no error image written: Image of ", over + "128000000"}},
        // An animation counts every frame as a whole image: a thousand typed letters of a wide
        // line are a thousand frames of its whole width.
        {"typed_animation_over_the_limit", {"anim=type", thousandLetters}, {}, 1,
         {"Animation of 1000 frames of ", " megapixels in all) " + over + "128000000 pixels", "set QUILLON_MAX_PIXELS"}},
        {"scrolling_animation_over_a_small_limit", {"anim=scroll", "text=Hello"}, {pixels + "=20000"}, 1,
         {"Animation of ", over + "20000 pixels;"}},
        {"empty_pixel_limit_is_unset", {"text=Hi"}, {pixels + "="}, 0, {}},
        // Processor time: the job stops at its next cancel point, nothing written.
        {"over_the_time_limit", {"bord=3000", "text=x"}, {seconds + "=0.05"}, 1, {"0.05 seconds", seconds, "(EAbort)"}},
        {"time_limit_not_a_number", {"text=Hi"}, {seconds + "=soon"}, 1, {std::string(engmsg::BadSecondsLimit) + "soon'"}},
        {"time_limit_zero", {"text=Hi"}, {seconds + "=0"}, 1, {std::string(engmsg::BadSecondsLimit) + "0'"}},
        {"empty_time_limit_is_unset", {"text=Hi"}, {seconds + "="}, 0, {}},
    };
    const fs::path dir = test::ProcessTempDir("quillon_pixel_limit_test");
    fs::create_directories(dir);
    const fs::path out = dir / "out.gif";
    for (const Case& c : cases) {
        std::ofstream(out, std::ios::binary) << "old contents";
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("outp=" + out.string());
        std::vector<std::string> environment = {pixels, seconds};
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        const test::ProgramRun run = test::RunProgram(test::BinaryDir() + "/quillon", arguments, dir, {"", environment, {}});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        for (const std::string& part : c.stderrHas) EXPECT_NE(run.err.find(part), std::string::npos) << c.name << ": " << run.err;
        if (!c.stderrLacks.empty()) {
            EXPECT_EQ(run.err.find(c.stderrLacks), std::string::npos) << c.name << ": " << run.err;
        }
        if (c.exitCode == 0) EXPECT_EQ(test::ReadWholeFile(out).substr(0, 3), "GIF") << c.name;
        else EXPECT_EQ(test::ReadWholeFile(out), "old contents") << c.name;
    }

    // Raised just enough, the same small request is drawn.
    const test::ProgramRun raised = test::RunProgram(test::BinaryDir() + "/quillon", {"text=Hi", "outp=" + out.string()},
                                                     dir, {"", {"QUILLON_MAX_PIXELS=100000"}, {}});
    EXPECT_EQ(raised.exitCode, 0) << raised.err;
    EXPECT_EQ(test::ReadWholeFile(out).substr(0, 3), "GIF");
    fs::remove_all(dir);
}

// Memory that runs out is an error like any other: "Out of memory", exit code 1, the old file
// kept; never an abort. The address space is capped for the program alone (ulimit -v in its shell).
TEST(OutputPixelLimitTest, MemoryThatRunsOutIsAnErrorAndTheOldFileIsKept) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#endif
    const fs::path dir = test::ProcessTempDir("quillon_out_of_memory_test");
    fs::create_directories(dir);
    const fs::path out = dir / "out.gif";
    std::ofstream(out, std::ios::binary) << "old contents";
    // About 50 megapixels, 200 MB for the drawing alone, under a cap of 150 MB.
    const std::string command = "ulimit -v 150000 && exec '" + test::BinaryDir() +
                                "/quillon' size=3000 text=HelloWorld 'outp=" + out.string() + "'";
    const test::ProgramRun run =
        test::RunProgram("/bin/sh", {"-c", command}, dir, {"", {"QUILLON_MAX_PIXELS=1000000000"}, {}});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(std::string("quillon: ") + platmsg::OutOfMemory), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadWholeFile(out), "old contents");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
