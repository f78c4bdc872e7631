#include "app/CommandMode.h"

#include <algorithm>
#include <cstdio>

#include "app/JobOutcome.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "reduce/IndexedBitmap.h"

namespace quillon {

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
    DefaultReductionMethod = reduction::Quantize;
    const JobWarningScope warnings([&programName](const std::string& message) {
        std::fprintf(stderr, "%s: warning: %s\n", programName.c_str(), message.c_str());
    });
    const JobOutcome outcome = RunOptionJob(JoinArguments(arguments));
    if (outcome.ExitCode == ExitPlatformError) {
        // The text of the platform's box for an error nothing caught. The code address is
        // printed as a fixed value so that the report is the same on every run.
        std::fprintf(stderr, "Exception %s in module %s at %08X.\n%s\n", outcome.Kind.c_str(), programName.c_str(), 0u,
                     WithFullStop(outcome.Message).c_str());
    } else if (outcome.ExitCode == ExitOptionError) {
        // The error image has been written, unless ErrorImageReason says why not; a script must
        // still learn that the request failed.
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), outcome.Message.c_str());
        if (!outcome.ErrorImageReason.empty())
            std::fprintf(stderr, "%s: no error image written: %s\n", programName.c_str(),
                         outcome.ErrorImageReason.c_str());
    }
    return outcome.ExitCode;
}

}  // namespace quillon
