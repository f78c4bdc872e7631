#include "app/CommandMode.h"

#include <cstdio>

#include "app/JobOutcome.h"
#include "gif/GIFDefaults.h"

namespace quillon {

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
    const JobOutcome outcome = RunOptionJob(JoinArguments(arguments));
    if (outcome.ExitCode == ExitPlatformError) {
        // The text of the platform's box for an error nothing caught. The code address is
        // printed as a fixed value so that the report is the same on every run.
        std::fprintf(stderr, "Exception %s in module %s at %08X.\n%s\n", outcome.Kind.c_str(), programName.c_str(), 0u,
                     WithFullStop(outcome.Message).c_str());
    } else if (outcome.ExitCode == ExitOptionError) {
        // The error image has been written; a script must still learn that the request failed.
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), outcome.Message.c_str());
    }
    return outcome.ExitCode;
}

}  // namespace quillon
