#include "engine/Job.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/OptionParser.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {
namespace {

struct ThreadJob {
    const char* options;
    std::uint8_t method;
};

// Different faces, colours, methods, a bevel and an animation: nothing two of them share but the
// process.
const ThreadJob ThreadJobs[] = {
    {"colr='red' back='white' font='Liberation Sans' size='20' bold='true' text='Hello threads' ", reduction::Quantize},
    {"colr='navy' back='$F0E0A0' font='DejaVu Serif' size='16' butn='true' anim='blink' text='Blink' ", reduction::Netscape},
};

std::vector<std::uint8_t> RunAlone(const ThreadJob& job) {
    JobSettings settings;
    settings.ReductionMethod = job.method;
    const ParsedOptions parsed = ParseJobOptions(job.options, nullptr, settings);
    return MakeGif(parsed.Request, JobContext{}, parsed.Errors).Gif;
}

// Two jobs at once, each with its own context, give the bytes each gives alone. The font matcher
// is one per process and has no lock yet: enable this once it is safe from many threads.
TEST(JobThreads, DISABLED_TwoJobsAtOnceGiveTheBytesOfEachAlone) {
    constexpr int Rounds = 10;
    std::vector<std::vector<std::uint8_t>> alone;
    for (const ThreadJob& job : ThreadJobs) alone.push_back(RunAlone(job));
    ASSERT_NE(alone[0], alone[1]);

    std::latch start(std::size(ThreadJobs));
    std::vector<int> mismatches(std::size(ThreadJobs), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(ThreadJobs); ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int round = 0; round < Rounds; ++round) mismatches[i] += RunAlone(ThreadJobs[i]) != alone[i];
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(std::size(ThreadJobs), 0));
}

}  // namespace
}  // namespace quillon
