#include "app/BatchMode.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "app/AppMessages.h"
#include "app/BatchInput.h"
#include "app/BatchProgress.h"
#include "app/ErrorReport.h"
#include "app/JobOutcome.h"
#include "engine/JobContext.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/PendingNames.h"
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

// One line of the batch, from its reading to its reports.
struct BatchItem {
    std::size_t lineNumber = 0;
    std::optional<std::string> options;  // the job to run; none for a line without one
    RenderedJob rendered;                // the job's GIF in memory, until it is written
    std::string reports;                 // printed for the line when its turn comes
    int exitCode = ExitSuccess;
    bool lastOne = false;  // the input failed here: the batch stops, and this line is not done
    bool ready = false;    // the job has run (guarded by the parallel batch's lock)
    std::size_t heldBytes = 0;  // its option string and GIF, while it waits (guarded likewise)
};

// The next line of the input as an item; none at its end.
std::unique_ptr<BatchItem> ReadItem(BatchInput& input, const BatchReport& report) {
    auto item = std::make_unique<BatchItem>();
    const auto failed = [&](const std::string& message) {
        item->lineNumber = input.LineNumber();
        item->reports = ReportLine(message, report.Place(item->lineNumber));
        item->exitCode = ExitPlatformError;
        item->lastOne = true;
        return std::move(item);
    };
    std::optional<BatchLine> line;
    try {
        line = input.Next();
    } catch (const PlatformError& error) {
        return failed(error.what());
    } catch (const std::bad_alloc&) {
        return failed(platmsg::OutOfMemory);
    }
    if (!line) return nullptr;
    item->lineNumber = line->number;
    if (line->tooLong) {
        item->reports = ReportLine(appmsg::BatchLineTooLong, report.Place(item->lineNumber));
        item->exitCode = ExitPlatformError;
    } else {
        item->options = BatchLineOptions(std::move(line->text));
    }
    return item;
}

// Makes the line's GIF in memory; the warnings go to the handler as they come.
void RenderItem(BatchItem& item, TextRenderer& renderer, JobWarningHandler warnings) {
    JobContext context;
    context.Renderer = &renderer;
    context.Warnings = std::move(warnings);
    item.rendered = RenderOptionJob(*item.options, context);
}

// What the whole batch ends with.
struct BatchTotals {
    bool optionError = false, platformError = false;
    int ExitCode() const {
        if (platformError) return ExitPlatformError;
        return optionError ? ExitOptionError : ExitSuccess;
    }
};

// Writes the line's GIF, prints its reports and counts it done.
void FinishItem(BatchItem& item, BatchReport& report, BatchProgress& progress, BatchTotals& totals) {
    if (item.options) {
        const JobOutcome outcome = WriteOptionJob(item.rendered);
        item.exitCode = outcome.ExitCode;
        item.reports += OutcomeReport(outcome, report.Place(item.lineNumber));
    }
    totals.platformError |= item.exitCode == ExitPlatformError;
    totals.optionError |= item.exitCode == ExitOptionError;
    report.Print(item.reports);
    if (!item.lastOne) progress.Update(item.lineNumber);
}

// Each line in turn on this thread: read, run, written and reported before the next is read.
BatchTotals RunOneByOne(BatchInput& input, BatchReport& report, BatchProgress& progress) {
    // One renderer for every line: a batch of many images loads each face once.
    TextRenderer renderer;
    BatchTotals totals;
    while (std::unique_ptr<BatchItem> item = ReadItem(input, report)) {
        if (item->options) {
            const std::string place = report.Place(item->lineNumber);
            RenderItem(*item, renderer, [&report, &place](const std::string& message) {
                report.Print(WarningLine(message, place));
            });
        }
        FinishItem(*item, report, progress, totals);
        if (item->lastOne) break;
    }
    return totals;
}

// Lines run on many threads at once, while one writer takes the finished ones strictly in line
// order: it writes a line's file and prints its reports only after every earlier line's, so that
// files, stderr and the exit code are those of the lines run one by one. The reading thread
// stays ahead by a bounded number of lines, so that memory stays bounded however long the batch.
class ParallelBatch {
public:
    ParallelBatch(std::size_t jobs, BatchInput& input, BatchReport& report, BatchProgress& progress)
        : jobs_(jobs), input_(input), report_(report), progress_(progress) {}

    BatchTotals Run() {
        {
            std::vector<std::jthread> threads;
            try {
                threads.emplace_back([this] { Write(); });
                for (std::size_t i = 0; i < jobs_; ++i) threads.emplace_back([this] { Work(); });
                Read();
            } catch (...) {
                EndInput();  // lets the threads that did start end, so that they can be joined
                throw;
            }
        }
        return totals_;
    }

private:
    void Read() {
        for (;;) {
            std::unique_ptr<BatchItem> item = ReadItem(input_, report_);
            if (!item) break;
            const bool last = item->lastOne;
            {
                std::unique_lock lock(mutex_);
                spaceFreed_.wait(lock, [this] { return HasRoom(); });
                item->heldBytes = item->options ? item->options->size() : 0;
                heldBytes_ += item->heldBytes;
                item->ready = !item->options;
                if (item->options) unstarted_.push_back(item.get());
                items_.push_back(std::move(item));
            }
            jobAdded_.notify_one();
            itemReady_.notify_one();
            if (last) break;
        }
        EndInput();
    }

    // Room for a line more: a job in the making for each thread and as many finished ones waiting
    // their turn, always; up to seven times as many while what they hold is small, so that a
    // line that takes long does not stop the threads once they have finished the few after it.
    bool HasRoom() const {
        if (items_.size() < 2 * jobs_) return true;
        return items_.size() < 8 * jobs_ && heldBytes_ < HeldBytesBudget;
    }

    void EndInput() {
        {
            std::lock_guard lock(mutex_);
            inputEnded_ = true;
        }
        jobAdded_.notify_all();
        itemReady_.notify_all();
    }

    void Work() {
        // Each thread its own renderer: it loads each face once for all its lines.
        TextRenderer renderer;
        for (;;) {
            BatchItem* item = nullptr;
            {
                std::unique_lock lock(mutex_);
                jobAdded_.wait(lock, [this] { return !unstarted_.empty() || inputEnded_; });
                if (unstarted_.empty()) return;
                // The earliest line no thread has taken: lines start in their order.
                item = unstarted_.front();
                unstarted_.pop_front();
            }
            RenderItem(*item, renderer, [item, this](const std::string& message) {
                item->reports += WarningLine(message, report_.Place(item->lineNumber));
            });
            {
                std::lock_guard lock(mutex_);
                item->ready = true;
                const std::size_t gif = item->rendered.Result ? item->rendered.Result->Gif.size() : 0;
                item->heldBytes += gif;
                heldBytes_ += gif;
            }
            itemReady_.notify_one();
        }
    }

    void Write() {
        for (;;) {
            BatchItem* item = nullptr;
            {
                std::unique_lock lock(mutex_);
                itemReady_.wait(lock, [this] { return (!items_.empty() && items_.front()->ready) || (items_.empty() && inputEnded_); });
                if (items_.empty()) return;
                item = items_.front().get();
            }
            FinishItem(*item, report_, progress_, totals_);
            {
                std::lock_guard lock(mutex_);
                heldBytes_ -= item->heldBytes;
                items_.pop_front();
            }
            spaceFreed_.notify_one();
        }
    }

    const std::size_t jobs_;
    BatchInput& input_;
    BatchReport& report_;      // used by the writer only
    BatchProgress& progress_;  // used by the writer only
    BatchTotals totals_;       // the writer's, read once it has ended

    std::mutex mutex_;
    // Each waited for by one side only, so that an event wakes only a thread it concerns: a
    // line to run (the workers), a line run or read (the writer), a line written (the reader).
    std::condition_variable jobAdded_, itemReady_, spaceFreed_;
    // The lines read and not yet written, in line order, and those of them that wait for a thread.
    std::deque<std::unique_ptr<BatchItem>> items_;
    std::deque<BatchItem*> unstarted_;
    // The option strings and finished GIFs of the lines in items_.
    std::size_t heldBytes_ = 0;
    static constexpr std::size_t HeldBytesBudget = std::size_t{32} << 20;
    bool inputEnded_ = false;
};

}  // namespace

std::optional<std::string> BatchLineOptions(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    return line + ' ';
}

int RunBatchMode(const std::string& source, std::size_t jobs) {
    std::unique_ptr<BatchInput> input;
    try {
        input = std::make_unique<BatchInput>(source);
    } catch (const PlatformError& error) {
        PrintReport(ReportLine(error.what(), "", error.Kind()));
        return ExitPlatformError;
    }
    BatchProgress progress(input->TotalLines());
    BatchReport report(source, progress);
    // Installed once for the batch: a line whose file replaces another would install and give
    // back the stop handlers for each of its temporary names.
    const PendingNameHandlers stopHandlers;
    if (jobs <= 1) return RunOneByOne(*input, report, progress).ExitCode();
    try {
        return ParallelBatch(jobs, *input, report, progress).Run().ExitCode();
    } catch (const std::system_error& error) {
        PrintReport(ReportLine(error.what()));
        return ExitPlatformError;
    }
}

}  // namespace quillon
