// The command line's countdown starts at the clock: its first frame shows the time left at some
// second between the program's start and its end, as the still image of that text shows it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunQuillon.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Look = {"colr='red'", "back='white'", "font='Liberation Sans'", "size='14'"};

// The deadline as the user writes it, in the zone two hours east of UTC.
std::string InZonePlusTwo(std::time_t deadline) {
    const std::time_t shifted = deadline + 2 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+02:00", &parts);
    return text;
}

// The default format's text for a time left: "1 03:04:05".
std::string DefaultFormat(long long left) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld %02lld:%02lld:%02lld", left / 86400, left / 3600 % 24, left / 60 % 60, left % 60);
    return text;
}

// The first screen ImageMagick composes from a GIF.
std::vector<std::uint32_t> FirstScreen(const fs::path& gif, const fs::path& ppm) {
    const std::string command = "/usr/bin/convert '" + gif.string() + "[0]' -coalesce '" + ppm.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    int width = 0, height = 0;
    return test::ReadPpm(ppm.string(), width, height);
}

TEST(CountdownClock, FirstFrameIsTheTimeLeftWhenTheProgramRuns) {
    const fs::path dir = test::ProcessTempDir("quillon_countdown_clock");
    fs::create_directories(dir);
    const std::time_t before = std::time(nullptr);
    const std::time_t deadline = before + 86400 + 3 * 3600 + 4 * 60 + 5;
    std::vector<std::string> arguments = Look;
    for (const std::string& a : std::vector<std::string>{("anim='countdown'"), "untl='" + InZonePlusTwo(deadline) + "'", "cfrm='2'",
                                 "outp='" + (dir / "countdown.gif").string() + "'"})
        arguments.push_back(a);
    const test::Outcome run = test::RunQuillon(arguments, dir);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::uint32_t> first = FirstScreen(dir / "countdown.gif", dir / "first.ppm");
    ASSERT_FALSE(first.empty());

    std::vector<std::string> shown;
    bool matched = false;
    for (std::time_t now = before; now <= after && !matched; ++now) {
        const std::string text = DefaultFormat(deadline - now);
        std::vector<std::string> still = Look;
        still.push_back("text='" + text + "'");
        still.push_back("outp='" + (dir / "still.gif").string() + "'");
        ASSERT_EQ(test::RunQuillon(still, dir).exitCode, 0);
        matched = FirstScreen(dir / "still.gif", dir / "still.ppm") == first;
        shown.push_back(text);
    }
    EXPECT_TRUE(matched) << "frame 1 is none of the texts from " << shown.front() << " to " << shown.back();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
