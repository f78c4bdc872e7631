#pragma once
// One command-line conversion and how it ended, shared by the command mode and the batch mode.

#include <cstdint>
#include <optional>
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
    // An option error whose error image was made but could not be written: reported before the
    // platform error of the write, which sets the exit code.
    std::string OptionErrorBefore;
};

// Runs one job on an option string, as the command line does (no lines, no background image,
// no bevel, left justification, the Quantize method). An option error still writes the error image.
// A context without a processor time limit gets the command line's (QUILLON_MAX_SECONDS).
JobOutcome RunOptionJob(const std::string& options, const JobContext& context);

// The same job in two steps, so that a batch can make many GIFs at once and still write them one
// after the other: the GIF made in memory (nothing written yet), then written to its file.
struct RenderedJob {
    std::optional<JobResult> Result;  // none when the job ended before it had a GIF
    JobOutcome Outcome;               // how it ended then
};
RenderedJob RenderOptionJob(const std::string& options, const JobContext& context);
// Writes the GIF and lets its bytes go; how the whole job ended.
JobOutcome WriteOptionJob(RenderedJob& job);

}  // namespace quillon
