#pragma once
// The progress line of a long batch on a terminal.

#include <chrono>
#include <cstddef>
#include <optional>

namespace quillon {

// Shows "quillon: DONE of TOTAL lines" on stderr ("quillon: DONE lines done" when the total is
// not known), rewritten in place, once the batch has run for a second, and only when stderr is a
// terminal: piped or logged stderr gets only the errors.
class BatchProgress {
public:
    explicit BatchProgress(std::optional<std::size_t> total);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    void Update(std::size_t done);
    // Removes the progress line so that a message starts on a clean line of its own.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    std::optional<std::size_t> total_;
    bool terminal_;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_{};
};

}  // namespace quillon
