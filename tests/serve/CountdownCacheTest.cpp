#include <gtest/gtest.h>

#include "serve/Reply.h"

namespace quillon {
namespace {

// A countdown is kept a minute at most, and never past its deadline's second; once the deadline
// has passed its image no longer changes, but it is kept no longer than a running one.
TEST(CountdownCacheTest, KeepsAMinuteAtMostAndNeverPastTheDeadline) {
    constexpr std::int64_t now = 1'800'000'000;
    struct Case {
        std::optional<std::int64_t> until;
        const char* cacheControl;
    } cases[] = {
        {now + 86'400, "public, max-age=60"},
        {now + 61, "public, max-age=60"},
        {now + 60, "public, max-age=60"},
        {now + 59, "public, max-age=59"},
        {now + 1, "public, max-age=1"},
        {now, "public, max-age=60"},
        {now - 3'600, "public, max-age=60"},
        {std::nullopt, "public, max-age=60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountdownCacheControl(c.until, now), c.cacheControl) << (c.until ? *c.until - now : 0);
}

}  // namespace
}  // namespace quillon
