#include "app/BatchProgress.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace quillon {

namespace {
constexpr auto ShowAfter = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(100);
constexpr char EraseLine[] = "\r\033[K";

// Whether a progress line is on the terminal, for the signal handler: one batch at a time shows one.
volatile sig_atomic_t LineShown = 0;
struct sigaction PreviousInterrupt {}, PreviousTerminate {};

// Ctrl-C or a kill would leave the line behind the shell's prompt: it is erased, and the signal
// then ends the program as it would have (the shell sees it die of the signal).
void EraseAndDie(int signal) {
    if (LineShown != 0) {
        const ssize_t written = ::write(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
        static_cast<void>(written);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
}  // namespace

BatchProgress::BatchProgress(std::optional<std::size_t> total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {
    if (!terminal_) return;
    struct sigaction action {};
    action.sa_handler = EraseAndDie;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &PreviousInterrupt);
    ::sigaction(SIGTERM, &action, &PreviousTerminate);
}

BatchProgress::~BatchProgress() {
    Clear();
    if (!terminal_) return;
    ::sigaction(SIGINT, &PreviousInterrupt, nullptr);
    ::sigaction(SIGTERM, &PreviousTerminate, nullptr);
}

void BatchProgress::Update(std::size_t done) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < ShowAfter || now - lastShown_ < RedrawEvery) return;
    lastShown_ = now;
    shown_ = true;
    LineShown = 1;
    if (total_) std::fprintf(stderr, "\rquillon: %zu of %zu lines\033[K", done, *total_);
    else std::fprintf(stderr, "\rquillon: %zu lines done\033[K", done);
    std::fflush(stderr);
}

void BatchProgress::Clear() {
    if (!shown_) return;
    shown_ = false;
    LineShown = 0;
    lastShown_ = {};
    std::fputs(EraseLine, stderr);
    std::fflush(stderr);
}

}  // namespace quillon
