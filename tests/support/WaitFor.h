#pragma once
// Waiting for something a test can observe, never for a length of time.

#include <chrono>
#include <functional>

namespace quillon::test {

// Checks condition every millisecond or so until it holds; false only once limit has passed, which
// nothing that works comes near: a safety net for a hang, never what decides a test.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace quillon::test
