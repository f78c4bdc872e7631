/*
 * Runs a set of very different jobs one after another, then all at once on a thread each, and
 * requires the same GIF bytes both times. The jobs stay in memory, so the threads cannot meet in
 * the file system. State leaking from one job into another would show as changed bytes.
 */
#include "engine/Job.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/OptionParser.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {
namespace {

// The method is kept apart from the options and reaches the job through JobSettings.
struct ThreadJob {
    const char* options;
    std::uint8_t method;
};

// Different faces, colours, methods, a bevel and an animation: nothing two of them share but the
// process.
const ThreadJob ThreadJobs[] = {
    {"colr='red' back='white' font='Liberation Sans' size='20' bold='true' text='Hello threads' ", reduction::Quantize},
    {"colr='navy' back='$F0E0A0' font='DejaVu Serif' size='16' butn='true' anim='blink' text='Blink' ", reduction::Netscape},
    {"colr='$FFCC33' back='black' size='24' tran='true' text='Hi \xF0\x9F\x98\x80' ", reduction::QuantizeWindows},
    {"colr='black' back='white' font='Liberation Mono' ital='true' just='center' text='one\r\ntwo lines' ",
     reduction::Monochrome},
    {"colr='lime' back='$203040' size='14' anim='type' dely='5' text='Typed' ", reduction::GrayScale},
    {"colr='white' back='maroon' undr='true' anim='scroll' text='Scrolling' ", reduction::Windows256},
    {"colr='yellow' back='blue' butn='true' prsd='true' bbrd='4' text='Pressed' ", reduction::Windows20},
    {"colr='$806040' back='silver' size='30' just='right' text='Grey\r\nright' ", reduction::WindowsGray},
};

// Builds settings, request and context afresh on each call, so threads calling it share only the
// constant job table.
std::vector<std::uint8_t> RunAlone(const ThreadJob& job) {
    JobSettings settings;
    settings.ReductionMethod = job.method;
    const ParsedOptions parsed = ParseJobOptions(job.options, nullptr, settings);
    JobResult result = MakeGif(parsed.Request, JobContext{}, parsed.Errors);
    EXPECT_FALSE(result.Errors.Any) << job.options << ": " << result.Errors.Message;
    return std::move(result.Gif);
}

// Jobs at once, each with its own context, give the bytes each gives alone; the font matcher and
// the fontconfig state behind it are the only things they share.
TEST(JobThreads, JobsAtOnceGiveTheBytesOfEachAlone) {
    constexpr int Rounds = 10;
    std::vector<std::vector<std::uint8_t>> alone;
    for (const ThreadJob& job : ThreadJobs) alone.push_back(RunAlone(job));
    // Neighbouring results must differ; if jobs gave equal images, a mix-up between them would go
    // unnoticed.
    for (std::size_t i = 1; i < alone.size(); ++i) ASSERT_NE(alone[i - 1], alone[i]) << i;

    // The latch holds each thread until all have started, so that the jobs really overlap.
    std::latch start(std::size(ThreadJobs));
    std::vector<int> mismatches(std::size(ThreadJobs), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(ThreadJobs); ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own element of mismatches, which therefore needs no
            // lock, and alone is only read by now. The main thread looks at the counts after the
            // joins.
            for (int round = 0; round < Rounds; ++round) mismatches[i] += RunAlone(ThreadJobs[i]) != alone[i];
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(std::size(ThreadJobs), 0));
}

}  // namespace
}  // namespace quillon
