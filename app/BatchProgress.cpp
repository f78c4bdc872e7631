#include "app/BatchProgress.h"

#include <unistd.h>

#include <cstdio>

namespace quillon {

namespace {
constexpr auto ShowAfter = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(100);
}  // namespace

BatchProgress::BatchProgress(std::optional<std::size_t> total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}

BatchProgress::~BatchProgress() { Clear(); }

void BatchProgress::Update(std::size_t done) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < ShowAfter || now - lastShown_ < RedrawEvery) return;
    lastShown_ = now;
    shown_ = true;
    if (total_) std::fprintf(stderr, "\rquillon: %zu of %zu lines\033[K", done, *total_);
    else std::fprintf(stderr, "\rquillon: %zu lines done\033[K", done);
    std::fflush(stderr);
}

void BatchProgress::Clear() {
    if (!shown_) return;
    shown_ = false;
    lastShown_ = {};
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

}  // namespace quillon
