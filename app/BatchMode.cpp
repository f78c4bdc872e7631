#include "app/BatchMode.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/AppMessages.h"
#include "app/BatchInput.h"
#include "app/BatchProgress.h"
#include "app/CommandMode.h"
#include "app/JobOutcome.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"

namespace quillon {

namespace {

// Prints the batch's messages, each on a line of its own: the progress line goes first.
class BatchReport {
public:
    BatchReport(const std::string& programName, const std::string& source, BatchProgress& progress)
        : prefix_(programName + ": " + source + ":"), progress_(progress) {}

    void Message(std::size_t line, const std::string& message) {
        progress_.Clear();
        std::fprintf(stderr, "%s%zu: %s\n", prefix_.c_str(), line, message.c_str());
    }
    void Warning(std::size_t line, const std::string& message) { Message(line, "warning: " + message); }

private:
    std::string prefix_;
    BatchProgress& progress_;
};

}  // namespace

std::optional<std::string> BatchLineOptions(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    return line + ' ';
}

int RunBatchMode(const std::string& programName, const std::string& source) {
    std::unique_ptr<BatchInput> input;
    try {
        input = std::make_unique<BatchInput>(source);
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), WithFullStop(error.what()).c_str());
        return ExitPlatformError;
    }

    DefaultReductionMethod = QuantizeMethod;
    BatchProgress progress(input->TotalLines());
    BatchReport report(programName, source, progress);
    std::size_t lineNumber = 0;
    JobWarnings = [&report, &lineNumber](const std::string& message) { report.Warning(lineNumber, message); };
    bool optionError = false, platformError = false;
    for (;;) {
        std::optional<BatchLine> line;
        try {
            line = input->Next();
        } catch (const PlatformError& error) {
            report.Message(input->LineNumber(), WithFullStop(error.what()));
            platformError = true;
            break;
        } catch (const std::bad_alloc&) {
            report.Message(input->LineNumber(), WithFullStop(platmsg::OutOfMemory));
            platformError = true;
            break;
        }
        if (!line) break;
        lineNumber = line->number;
        if (line->tooLong) {
            report.Message(lineNumber, WithFullStop(appmsg::BatchLineTooLong));
            platformError = true;
            progress.Update(lineNumber);
            continue;
        }
        const std::optional<std::string> options = BatchLineOptions(std::move(line->text));
        if (!options) {
            progress.Update(lineNumber);
            continue;
        }
        const JobOutcome outcome = RunOptionJob(*options);
        platformError |= outcome.ExitCode == ExitPlatformError;
        optionError |= outcome.ExitCode == ExitOptionError;
        if (outcome.ExitCode != ExitSuccess) {
            report.Message(lineNumber,
                           outcome.ExitCode == ExitPlatformError ? WithFullStop(outcome.Message) : outcome.Message);
        }
        if (!outcome.ErrorImageReason.empty()) report.Message(lineNumber, "no error image written: " + outcome.ErrorImageReason);
        progress.Update(lineNumber);
    }
    JobWarnings = nullptr;
    if (platformError) return ExitPlatformError;
    return optionError ? ExitOptionError : ExitSuccess;
}

}  // namespace quillon
