#include "app/CommandMode.h"

#include <algorithm>

#include "app/ErrorReport.h"
#include "app/JobOutcome.h"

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

int RunCommandMode(const std::vector<std::string>& arguments) {
    JobContext context;
    context.Warnings = [](const std::string& message) { PrintReport(WarningLine(message)); };
    // An option error has still written the error image, unless the report says why not; a
    // script must learn all the same that the request failed.
    const JobOutcome outcome = RunOptionJob(JoinArguments(arguments), context);
    PrintReport(OutcomeReport(outcome));
    return outcome.ExitCode;
}

}  // namespace quillon
