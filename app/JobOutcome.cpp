/*
 * Takes an option string through parsing, GIF making and writing, and turns the exceptions of
 * these steps into a JobOutcome. Both halves run their work inside FailureOf: RenderOptionJob
 * leaves either a result or the failure in a RenderedJob, and WriteOptionJob, which must come
 * second, passes that failure on or writes the GIF. Option errors travel inside the result,
 * because its image is still to be written before they are reported.
 */
#include "app/JobOutcome.h"

#include <exception>
#include <new>

#include "engine/CpuTimeLimit.h"
#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"

namespace quillon {

namespace {

// How a step ended when it threw; none when it ran through.
template <class Step>
std::optional<JobOutcome> FailureOf(Step&& step) {
    try {
        step();
    } catch (const ErrorImageUnavailable& error) {
        return JobOutcome{ExitOptionError, "", error.what(), error.Reason(), ""};
    } catch (const PlatformError& error) {
        return JobOutcome{ExitPlatformError, error.Kind(), error.what(), "", ""};
    } catch (const std::bad_alloc&) {
        // Handlers are tried in order, so this one has to stand before std::exception, the base
        // class of std::bad_alloc.
        return JobOutcome{ExitPlatformError, OutOfMemory(platmsg::OutOfMemory).Kind(), platmsg::OutOfMemory, "", ""};
    } catch (const std::exception& error) {
        return JobOutcome{ExitPlatformError, "Exception", error.what(), "", ""};
    }
    return std::nullopt;
}

}  // namespace

RenderedJob RenderOptionJob(const std::string& options, const JobContext& context) {
    RenderedJob job;
    const std::optional<JobOutcome> failure = FailureOf([&] {
        ParsedOptions parsed = ParseJobOptions(options, nullptr, JobSettings{});
        JobContext limited = context;
        // 0 means that the caller set no limit; the change is made on a copy, as the context is
        // shared and const.
        if (limited.MaxCpuSeconds == 0) limited.MaxCpuSeconds = CpuTimeLimit();
        job.Result = MakeGif(parsed.Request, limited, parsed.Errors);
    });
    if (failure) {
        job.Result.reset();
        job.Outcome = *failure;
    }
    return job;
}

JobOutcome WriteOptionJob(RenderedJob& job) {
    if (!job.Result) return job.Outcome;
    const std::optional<JobOutcome> failure = FailureOf([&] { WriteGif(*job.Result); });
    // Moved out first, since the reset below destroys the result that holds them.
    const OptionErrors errors = std::move(job.Result->Errors);
    job.Result.reset();  // the bytes are on their way to the file, or lost with it
    if (failure) {
        JobOutcome both = *failure;
        if (errors.Any) both.OptionErrorBefore = errors.Message;
        return both;
    }
    if (errors.Any) return {ExitOptionError, "", errors.Message, "", ""};
    return {};
}

JobOutcome RunOptionJob(const std::string& options, const JobContext& context) {
    RenderedJob job = RenderOptionJob(options, context);
    return WriteOptionJob(job);
}

}  // namespace quillon
