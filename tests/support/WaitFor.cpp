/*
 * Polls on the calling thread against a steady clock, testing the condition before the deadline,
 * so even a zero limit gets one check.
 */
#include "tests/support/WaitFor.h"

#include <thread>

namespace quillon::test {

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace quillon::test
