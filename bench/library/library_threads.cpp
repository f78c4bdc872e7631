// The buttons of bench/python_threads.py made through the C library alone, on one thread and on
// 4, with the same threads kept and warmed: how far the library scales on this machine at this
// load, with no GIL in the way. Run beside python_threads.py: where both fall short of the goal
// alike, the machine is short of CPUs; where only Python does, the interpreter is. Each thread's
// voluntary context switches show any lock it slept on; involuntary ones, other programs' load.
//
// Usage: library_threads [BUTTONS] [ROUNDS]   (default 200 and 15)
#include <quillon/quillon.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

quillon_renderer* renderer = nullptr;

void Button(long i) {
    const std::string options =
        "colr='navy' back='$E0E0FF' butn='true' bbrd='3' size='14' text='Button " + std::to_string(i) + "'";
    quillon_result* result = nullptr;
    if (quillon_render(renderer, options.c_str(), nullptr, 0, &result) != QUILLON_OK) {
        std::fprintf(stderr, "library_threads: %s\n", quillon_result_message(result));
        std::exit(1);
    }
    quillon_result_free(result);
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Run {
    double wall = 0, cpu = 0;
    long voluntary = 0, involuntary = 0;
};

// Threads started once; each run, they make their share of the buttons, and the run lasts from
// the first one's first button to the last one's last.
class Workers {
public:
    Workers(int threads, int buttons)
        : threads_(threads), buttons_(buttons), go_(threads + 1), done_(threads + 1), spans_(threads) {
        for (int t = 0; t < threads; ++t) pool_.emplace_back([this, t] { Work(t); });
    }
    ~Workers() {
        stop_ = true;
        go_.arrive_and_wait();
        for (std::thread& thread : pool_) thread.join();
    }

    Run Once() {
        go_.arrive_and_wait();
        done_.arrive_and_wait();
        Run run;
        Clock::time_point first = spans_[0].begin, last = spans_[0].end;
        for (const Span& span : spans_) {
            first = std::min(first, span.begin);
            last = std::max(last, span.end);
            run.cpu += span.cpu;
            run.voluntary += span.voluntary;
            run.involuntary += span.involuntary;
        }
        run.wall = std::chrono::duration<double>(last - first).count();
        return run;
    }

private:
    struct Span {
        Clock::time_point begin, end;
        double cpu = 0;
        long voluntary = 0, involuntary = 0;
    };

    void Work(int index) {
        const long share = buttons_ / threads_, firstButton = index * share;
        Button(firstButton);
        for (;;) {
            go_.arrive_and_wait();
            if (stop_) return;
            Span& span = spans_[index];
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            const double cpu = ThreadCpuSeconds();
            span.begin = Clock::now();
            for (long i = firstButton; i < firstButton + share; ++i) Button(i);
            span.end = Clock::now();
            span.cpu = ThreadCpuSeconds() - cpu;
            getrusage(RUSAGE_THREAD, &after);
            span.voluntary = after.ru_nvcsw - before.ru_nvcsw;
            span.involuntary = after.ru_nivcsw - before.ru_nivcsw;
            done_.arrive_and_wait();
        }
    }

    const int threads_, buttons_;
    std::barrier<> go_, done_;
    std::vector<Span> spans_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> pool_;
};

struct Summary {
    double medianWall, bestWall, cpu, voluntary, involuntary;
};

Summary Measure(Workers& workers, int rounds) {
    std::vector<Run> runs;
    for (int i = 0; i < rounds; ++i) runs.push_back(workers.Once());
    std::vector<double> walls;
    Summary summary{0, 0, 0, 0, 0};
    for (const Run& run : runs) {
        walls.push_back(run.wall);
        summary.cpu += run.cpu / rounds;
        summary.voluntary += static_cast<double>(run.voluntary) / rounds;
        summary.involuntary += static_cast<double>(run.involuntary) / rounds;
    }
    std::sort(walls.begin(), walls.end());
    summary.medianWall = walls[walls.size() / 2];
    summary.bestWall = walls.front();
    return summary;
}

}  // namespace

int main(int argc, char** argv) {
    const int buttons = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    constexpr int Threads = 4;
    if (buttons < Threads || rounds < 1) {
        std::fprintf(stderr, "usage: library_threads [BUTTONS] [ROUNDS]\n");
        return 2;
    }
    quillon_config* config = quillon_config_new();
    const char* message = nullptr;
    if (!config || quillon_renderer_new(config, &renderer, &message) != QUILLON_OK) {
        std::fprintf(stderr, "library_threads: %s\n", message ? message : "no memory");
        return 1;
    }
    quillon_config_free(config);
    {
        Workers one(1, buttons), several(Threads, buttons);
        // Untimed: a warm renderer in the pool for each thread that renders at once.
        several.Once();
        one.Once();
        double load[3] = {0, 0, 0};
        getloadavg(load, 3);
        const Summary single = Measure(one, rounds), parallel = Measure(several, rounds);
        std::printf("load average before: %.2f %.2f %.2f, %u CPUs\n", load[0], load[1], load[2],
                    std::thread::hardware_concurrency());
        for (const auto& [threads, s] : {std::pair{1, single}, std::pair{Threads, parallel}})
            std::printf("%d thread%s: %d buttons in %.4f s median, %.4f s best, %.4f s CPU; a run's voluntary "
                        "switches %.1f, involuntary %.1f (%d runs)\n",
                        threads, threads == 1 ? " " : "s", buttons, s.medianWall, s.bestWall, s.cpu, s.voluntary,
                        s.involuntary, rounds);
        std::printf("speed-up: %.2fx of the medians, %.2fx of the best; CPU time / wall time with %d threads: %.2f\n",
                    single.medianWall / parallel.medianWall, single.bestWall / parallel.bestWall, Threads,
                    parallel.cpu / parallel.medianWall);
    }
    quillon_renderer_free(renderer);
    return 0;
}
