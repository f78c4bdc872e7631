#include "app/BatchMode.h"

#include <cstdio>
#include <vector>

#include "app/AppMessages.h"
#include "app/BatchProgress.h"
#include "app/CommandMode.h"
#include "app/JobOutcome.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "reduce/IndexedBitmap.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"

namespace quillon {

namespace {

std::string ReadAll(const std::string& source) {
    std::string text;
    char chunk[65536];
    if (source == "-") {
        std::size_t count = 0;
        while ((count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) text.append(chunk, count);
        if (std::ferror(stdin)) throw ReadError(appmsg::CannotReadStandardInput);
        return text;
    }
    FileStream file(source, FileMode::OpenRead);
    std::size_t count = 0;
    while ((count = file.Read(chunk, sizeof chunk)) > 0) text.append(chunk, count);
    return text;
}

}  // namespace

std::optional<std::string> BatchLineOptions(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    return line + ' ';
}

std::vector<std::string> SplitBatchLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int RunBatchMode(const std::string& programName, const std::string& source) {
    std::vector<std::string> lines;
    try {
        lines = SplitBatchLines(ReadAll(source));
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), WithFullStop(error.what()).c_str());
        return ExitPlatformError;
    }

    DefaultReductionMethod = reduction::Quantize;
    std::size_t lineNumber = 0;
    const JobWarningScope warnings([&lineNumber](const std::string& message) {
        std::fprintf(stderr, "%zu: warning: %s\n", lineNumber, message.c_str());
    });
    bool optionError = false, platformError = false;
    BatchProgress progress(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        progress.Update(i);
        const std::optional<std::string> options = BatchLineOptions(lines[i]);
        if (!options) continue;
        lineNumber = i + 1;
        const JobOutcome outcome = RunOptionJob(*options);
        if (outcome.ExitCode == ExitSuccess) continue;
        platformError |= outcome.ExitCode == ExitPlatformError;
        optionError |= outcome.ExitCode == ExitOptionError;
        progress.Clear();
        const std::string message =
            outcome.ExitCode == ExitPlatformError ? WithFullStop(outcome.Message) : outcome.Message;
        std::fprintf(stderr, "%zu: %s\n", i + 1, message.c_str());
        if (!outcome.ErrorImageReason.empty())
            std::fprintf(stderr, "%zu: no error image written: %s\n", i + 1, outcome.ErrorImageReason.c_str());
    }
    if (platformError) return ExitPlatformError;
    return optionError ? ExitOptionError : ExitSuccess;
}

}  // namespace quillon
