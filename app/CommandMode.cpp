#include "app/CommandMode.h"

#include <algorithm>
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
    const std::size_t equals = argument.find('=');
    const bool keyWithBareValue =
        equals != std::string::npos && equals > 0 && argument.find('\'') == std::string::npos &&
        std::all_of(argument.begin(), argument.begin() + static_cast<std::ptrdiff_t>(equals),
                    [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    if (!keyWithBareValue) return argument;
    return argument.substr(0, equals + 1) + "'" + argument.substr(equals + 1) + "'";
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
    JobWarnings = [&programName](const std::string& message) {
        std::fprintf(stderr, "%s: warning: %s\n", programName.c_str(), message.c_str());
    };
    try {
        MakeGif(JoinArguments(arguments), nullptr, "", false, false, 10, JustifyLeft);
    } catch (const ErrorImageUnavailable& error) {
        std::fprintf(stderr, "%s: %s\n%s: no error image written: %s\n", programName.c_str(), error.what(),
                     programName.c_str(), error.Reason().c_str());
        return ExitOptionError;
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
