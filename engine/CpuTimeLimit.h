#pragma once
// How much processor time one job may take. Every input is bounded in memory, but a job within
// the limits may still be slow; a caller that serves others (a batch, a server) needs to know
// that none can hold a core for ever. The job checks at each of its cancel points and stops as a
// cancelled job does, before any output exists.

#include <string>

namespace quillon {

// The command line's limit: generous, so that the largest image the default pixel limit allows
// finishes on a slow machine.
inline constexpr double DefaultCpuSeconds = 120;

// QUILLON_MAX_SECONDS when it is set and not empty (seconds, more than 0, a fraction allowed),
// else the default. Any other value fails with ConvertError (engmsg::BadSecondsLimit).
double CpuTimeLimit();

// The processor time the calling thread has used, in seconds; a job runs on one thread.
double ThreadCpuSeconds();

// "The conversion took more than N seconds of processor time; set QUILLON_MAX_SECONDS to raise
// the limit"
std::string OverCpuTimeMessage(double seconds);

}  // namespace quillon
