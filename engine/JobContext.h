#pragma once
// What a job reports to and reads from its caller while it runs, and what it gives back.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/OptionErrors.h"
#include "platform/core/Errors.h"
#include "platform/core/Gauge.h"

namespace quillon {

class TextRenderer;

// Told what a job had to leave out or change (a missing picture, characters no font has).
using JobWarningHandler = std::function<void(const std::string& message)>;

struct JobContext {
    // Moved as the job draws and bevels; none shows nothing.
    Gauge* Progress = nullptr;
    // Set from another thread to stop the job at its next progress point.
    const std::atomic<bool>* Cancel = nullptr;
    // The processor time the job may take, in seconds, checked where it checks Cancel; it stops
    // with JobOverTime past it. 0: no limit.
    double MaxCpuSeconds = 0;
    // Told each warning as it comes; the result lists them all the same.
    JobWarningHandler Warnings;
    // The renderer the job draws its text with, used by one job at a time: jobs that share one
    // load each face once. None: the job makes one of its own.
    TextRenderer* Renderer = nullptr;
};

struct JobResult {
    // The options' errors: with any, the GIF is the error image.
    OptionErrors Errors;
    std::vector<std::string> Warnings;
    // The whole GIF file.
    std::vector<std::uint8_t> Gif;
    // The file the GIF is meant for: the request's, or the default name.
    std::string OutputName;
};

// A job stopped through its context's cancel flag. It raises this before the output is made, so
// it leaves no file behind.
class JobCancelled : public PlatformError {
public:
    JobCancelled();
    const char* Kind() const noexcept override { return "EAbort"; }

protected:
    explicit JobCancelled(const std::string& message) : PlatformError(message) {}
};

// A job stopped because it took more processor time than its context allows; like a cancelled
// job it leaves no file behind.
class JobOverTime : public JobCancelled {
public:
    explicit JobOverTime(double seconds);
};

}  // namespace quillon
