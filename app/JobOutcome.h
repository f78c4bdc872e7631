#pragma once
// One command-line conversion and how it ended, shared by the command mode and the batch mode.

#include <cstdint>
#include <string>

#include "engine/JobContext.h"
#include "platform/core/FullStop.h"  // the reports print a platform error's message with it

namespace quillon {

// Exit codes of the program.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitPlatformError = 1;
inline constexpr int ExitOptionError = 2;

struct JobOutcome {
    int ExitCode = ExitSuccess;
    std::string Kind;     // the platform error's kind name (only for ExitPlatformError)
    std::string Message;  // the option error's or platform error's text; empty on success
    std::string ErrorImageReason;  // why an option error's error image could not be made, if it could not
};

// Runs one job on an option string, as the command line does (no lines, no background image,
// no bevel, left justification, the Quantize method). An option error still writes the error image.
JobOutcome RunOptionJob(const std::string& options, const JobContext& context);

}  // namespace quillon
