#include "app/BatchMode.h"

#include <memory>
#include <new>

#include "app/AppMessages.h"
#include "app/BatchInput.h"
#include "app/BatchProgress.h"
#include "app/ErrorReport.h"
#include "app/JobOutcome.h"
#include "engine/JobContext.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/text/TextRenderer.h"

namespace quillon {

namespace {

// Prints the batch's reports, each on a line of its own: the progress line goes first.
class BatchReport {
public:
    BatchReport(std::string source, BatchProgress& progress) : source_(std::move(source)), progress_(progress) {}

    std::string Place(std::size_t line) const { return source_ + ":" + std::to_string(line); }
    void Print(const std::string& lines) {
        if (lines.empty()) return;
        progress_.Clear();
        PrintReport(lines);
    }

private:
    std::string source_;
    BatchProgress& progress_;
};

}  // namespace

std::optional<std::string> BatchLineOptions(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    return line + ' ';
}

int RunBatchMode(const std::string& source) {
    std::unique_ptr<BatchInput> input;
    try {
        input = std::make_unique<BatchInput>(source);
    } catch (const PlatformError& error) {
        PrintReport(ReportLine(error.what()));
        return ExitPlatformError;
    }

    BatchProgress progress(input->TotalLines());
    BatchReport report(source, progress);
    std::size_t lineNumber = 0;
    // One renderer for every line: a batch of many images loads each face once.
    TextRenderer renderer;
    JobContext context;
    context.Renderer = &renderer;
    context.Warnings = [&report, &lineNumber](const std::string& message) {
        report.Print(WarningLine(message, report.Place(lineNumber)));
    };
    bool optionError = false, platformError = false;
    for (;;) {
        std::optional<BatchLine> line;
        try {
            line = input->Next();
        } catch (const PlatformError& error) {
            report.Print(ReportLine(error.what(), report.Place(input->LineNumber())));
            platformError = true;
            break;
        } catch (const std::bad_alloc&) {
            report.Print(ReportLine(platmsg::OutOfMemory, report.Place(input->LineNumber())));
            platformError = true;
            break;
        }
        if (!line) break;
        lineNumber = line->number;
        if (line->tooLong) {
            report.Print(ReportLine(appmsg::BatchLineTooLong, report.Place(lineNumber)));
            platformError = true;
        } else if (const std::optional<std::string> options = BatchLineOptions(std::move(line->text))) {
            const JobOutcome outcome = RunOptionJob(*options, context);
            platformError |= outcome.ExitCode == ExitPlatformError;
            optionError |= outcome.ExitCode == ExitOptionError;
            report.Print(OutcomeReport(outcome, report.Place(lineNumber)));
        }
        progress.Update(lineNumber);
    }
    if (platformError) return ExitPlatformError;
    return optionError ? ExitOptionError : ExitSuccess;
}

}  // namespace quillon
