#include "app/JobOutcome.h"

#include <exception>
#include <new>

#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"

namespace quillon {

JobOutcome RunOptionJob(const std::string& options, const JobContext& context) {
    JobResult result;
    try {
        ParsedOptions parsed = ParseJobOptions(options, nullptr, JobSettings{});
        parsed.Request.ReductionMethod = reduction::Quantize;
        result = MakeGif(parsed.Request, context, parsed.Errors);
        WriteGif(result);
    } catch (const ErrorImageUnavailable& error) {
        return {ExitOptionError, "", error.what(), error.Reason()};
    } catch (const PlatformError& error) {
        return {ExitPlatformError, error.Kind(), error.what(), ""};
    } catch (const std::bad_alloc&) {
        return {ExitPlatformError, OutOfMemory(platmsg::OutOfMemory).Kind(), platmsg::OutOfMemory, ""};
    } catch (const std::exception& error) {
        return {ExitPlatformError, "Exception", error.what(), ""};
    }
    if (result.Errors.Any) return {ExitOptionError, "", result.Errors.Message, ""};
    return {};
}

}  // namespace quillon
