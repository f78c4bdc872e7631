// The system's reasons as the messages quote them: the C library's texts as sentences, also for
// a number it has no text for.

#include "platform/core/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quillon {
namespace {

TEST(SystemReason, QuotesTheSystemsTextAsASentence) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOENT, "No such file or directory."},
        {EACCES, "Permission denied."},
        {ENOSPC, "No space left on device."},
        {99999, "Unknown error 99999."},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemReason(c.error), c.reason) << c.error;
}

}  // namespace
}  // namespace quillon
