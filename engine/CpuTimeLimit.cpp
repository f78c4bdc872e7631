/*
 * Takes the limit from the environment, reads the calling thread's processor clock and words the
 * message for a job that went over; nothing is cached, so a changed variable counts from the next
 * CpuTimeLimit call.
 */
#include "engine/CpuTimeLimit.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/EngineMessages.h"
#include "platform/core/Errors.h"

namespace quillon {

double CpuTimeLimit() {
    const char* value = std::getenv(engmsg::MaxSecondsVariable);
    if (value == nullptr || *value == '\0') return DefaultCpuSeconds;
    char* end = nullptr;
    const double seconds = std::strtod(value, &end);
    // Digits and one point only: strtod would also take "inf", "0x10" and leading blanks.
    bool plain = true;
    for (const char* c = value; *c != '\0'; ++c) plain = plain && ((*c >= '0' && *c <= '9') || *c == '.');
    // The character test alone would pass "1.2.3" or "."; strtod stops at the second point or
    // reads nothing, which leaves end short of the terminator. Too many digits overflow to
    // infinity.
    if (!plain || *end != '\0' || !std::isfinite(seconds) || seconds <= 0)
        throw ConvertError(engmsg::BadSecondsLimit + std::string(value) + "'");
    return seconds;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string OverCpuTimeMessage(double seconds) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", seconds);
    return std::string("The conversion took more than ") + number + " seconds of processor time; set " +
           engmsg::MaxSecondsVariable + " to raise the limit";
}

}  // namespace quillon
