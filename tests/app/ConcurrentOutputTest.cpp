// Many runs writing one output file at once: as with a shell's redirection, every run succeeds
// and the file that remains is one run's whole image, with no other name left in its folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr int Runs = 20;
// Each round starts the runs together; a run that meets another one's rename in the instant it
// looks at the file is rare, so several rounds give the race its chances.
constexpr int Rounds = 5;

TEST(ConcurrentOutput, EveryRunSucceedsAndOneWholeImageRemains) {
    const fs::path dir = test::ProcessTempDir("quillon-concurrent"), folder = dir / "folder";
    fs::remove_all(dir);
    fs::create_directories(folder);
    const std::string program = test::BinaryDir() + "/quillon";
    const fs::path target = folder / "out.gif";
    std::vector<std::string> texts, images;
    for (int run = 0; run < Runs; ++run) {
        texts.push_back("text=Run " + std::to_string(run));
        const fs::path own = dir / ("run" + std::to_string(run) + ".gif");
        fs::create_directories(dir / "scratch");
        const test::ProgramRun made = test::RunProgram(program, {texts.back(), "outp=" + own.string()}, dir / "scratch");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        images.push_back(test::ReadWholeFile(own));
    }

    for (int round = 0; round < Rounds; ++round) {
        std::ofstream(target, std::ios::binary) << "old content";
        std::vector<test::ProgramRun> outcomes(Runs);
        std::latch start(Runs);
        std::vector<std::thread> threads;
        for (int run = 0; run < Runs; ++run) {
            const fs::path scratch = dir / ("scratch" + std::to_string(run));
            fs::create_directories(scratch);
            threads.emplace_back([&, run, scratch] {
                start.arrive_and_wait();
                outcomes[run] = test::RunProgram(program, {texts[run], "outp=" + target.string()}, scratch);
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (int run = 0; run < Runs; ++run) {
            EXPECT_EQ(outcomes[run].exitCode, 0) << "round " << round << ", run " << run << ": " << outcomes[run].err;
            EXPECT_EQ(outcomes[run].err, "") << "round " << round << ", run " << run;
        }
        const std::string result = test::ReadWholeFile(target);
        EXPECT_NE(std::find(images.begin(), images.end(), result), images.end())
            << "round " << round << ": " << result.size() << " bytes, no run's image";
        EXPECT_NO_THROW(test::DecodeWithGiflib(std::vector<std::uint8_t>(result.begin(), result.end())));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"out.gif"}) << "round " << round;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
