#include "app/JobOutcome.h"

#include <exception>
#include <new>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "platform/core/Errors.h"

namespace quillon {

JobOutcome RunOptionJob(const std::string& options) {
    try {
        MakeGif(options, nullptr, "", false, false, 10, JustifyLeft);
    } catch (const ErrorImageUnavailable& error) {
        return {ExitOptionError, "", error.what(), error.Reason()};
    } catch (const PlatformError& error) {
        return {ExitPlatformError, error.Kind(), error.what(), ""};
    } catch (const std::bad_alloc&) {
        return {ExitPlatformError, "EOutOfMemory", "Out of memory", ""};
    } catch (const std::exception& error) {
        return {ExitPlatformError, "Exception", error.what(), ""};
    }
    if (Job.ErrorFlag) return {ExitOptionError, "", Job.ErrorMessage, ""};
    return {};
}

}  // namespace quillon
