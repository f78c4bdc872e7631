#include "app/CommandMode.h"

#include <cstdio>
#include <exception>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "platform/Errors.h"

namespace quillon {

namespace {

constexpr std::uint8_t QuantizeMethod = 7;

// The text of the platform's box for an error nothing caught. The code address is printed as a
// fixed value so that the report is the same on every run.
void ReportUnhandled(const std::string& programName, const char* kind, const std::string& message) {
    const bool fullStop = !message.empty() && message.back() == '.';
    std::fprintf(stderr, "Exception %s in module %s at %08X.\n%s%s\n", kind, programName.c_str(), 0u,
                 message.c_str(), fullStop ? "" : ".");
}

}  // namespace

std::string RestoreApostrophes(const std::string& argument) {
    const bool keyWithBareValue = argument.size() >= 5 && argument[4] == '=' && argument.find('\'') == std::string::npos;
    return keyWithBareValue ? argument.substr(0, 5) + "'" + argument.substr(5) + "'" : argument;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string options;
    for (const std::string& argument : arguments) {
        options += RestoreApostrophes(argument);
        options += ' ';
    }
    return options;
}

int RunCommandMode(const std::string& programName, const std::vector<std::string>& arguments) {
    DefaultReductionMethod = QuantizeMethod;
    try {
        MakeGif(JoinArguments(arguments), nullptr, "", false, false, 10, JustifyLeft);
    } catch (const PlatformError& error) {
        ReportUnhandled(programName, error.Kind(), error.what());
        return ExitPlatformError;
    } catch (const std::bad_alloc&) {
        ReportUnhandled(programName, "EOutOfMemory", "Out of memory");
        return ExitPlatformError;
    } catch (const std::exception& error) {
        ReportUnhandled(programName, "Exception", error.what());
        return ExitPlatformError;
    }
    // The error image has been written; a script must still learn that the request failed.
    if (Job.ErrorFlag) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), Job.ErrorMessage.c_str());
        return ExitOptionError;
    }
    return ExitSuccess;
}

}  // namespace quillon
