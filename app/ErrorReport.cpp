/*
 * Builds the program's report lines and writes them to stderr. ReportLine and WarningLine both
 * start with Prefix and end in LF, so their results can be joined, as OutcomeReport does, and
 * handed to PrintReport in one piece.
 */
#include "app/ErrorReport.h"

#include <cstdio>

#include "app/AppMessages.h"
#include "engine/Version.h"

namespace quillon {

namespace {

std::string Prefix(const std::string& place) {
    std::string prefix = std::string(ProgramName) + ": ";
    if (!place.empty()) prefix += place + ": ";
    return prefix;
}

}  // namespace

std::string ReportLine(const std::string& message, const std::string& place, const std::string& kind) {
    // A report line is a phrase, as the system's own tools print theirs: a closing full stop of
    // the message goes (not an ellipsis).
    const bool fullStop = message.ends_with('.') && !message.ends_with("..");
    // "Bad key." at place "jobs:3" ends up as "jobs:3: Bad key", while "Wait..." keeps its dots.
    std::string line = Prefix(place) + message.substr(0, message.size() - (fullStop ? 1 : 0));
    if (!kind.empty()) line += " (" + kind + ")";
    return line + "\n";
}

std::string WarningLine(const std::string& message, const std::string& place) {
    return Prefix(place) + "warning: " + message + "\n";
}

// Success gives an empty text. Otherwise an earlier option error comes first, then the outcome's
// message, which alone carries the kind, then the reason no error image was written.
std::string OutcomeReport(const JobOutcome& outcome, const std::string& place) {
    if (outcome.ExitCode == ExitSuccess) return "";
    std::string lines = outcome.OptionErrorBefore.empty() ? "" : ReportLine(outcome.OptionErrorBefore, place);
    lines += ReportLine(outcome.Message, place, outcome.Kind);
    if (!outcome.ErrorImageReason.empty())
        lines += ReportLine(appmsg::NoErrorImage + outcome.ErrorImageReason, place);
    return lines;
}

void PrintReport(const std::string& lines) {
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

}  // namespace quillon
