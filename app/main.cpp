// The program's entry: command mode with arguments, the settings window without (in a build
// with windows); --help, --version and --batch FILE alone are answered before any option is parsed.

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "app/BatchMode.h"
#include "app/CommandMode.h"
#include "app/JobOutcome.h"
#include "app/OutOfMemoryExit.h"
#include "engine/Job.h"
#include "engine/OutputPixelLimit.h"
#include "engine/Version.h"
#ifdef QUILLON_WINDOWS
#include "ui/WindowMode.h"
#endif

int main(int argc, char** argv) {
    using namespace quillon;
    const std::string programName = ProgramName;
    ExitOnUncaughtOutOfMemory(programName);
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    if (arguments.empty()) {
#ifdef QUILLON_WINDOWS
        return RunWindowMode(argc, argv);
#else
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), appmsg::NoSettingsWindow);
        return ExitOptionError;
#endif
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        for (const std::string& line : UsageLines()) std::printf("%s\n", line.c_str());
        std::printf("        %s --batch FILE  (one option string per line; - reads standard input)\n",
                    programName.c_str());
        std::printf("Environment: QUILLON_MAX_PIXELS, the most pixels an image may have (default %llu)\n",
                    static_cast<unsigned long long>(DefaultOutputPixelLimit));
        return ExitSuccess;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("Quillon v%s\n", VersionText);
        return ExitSuccess;
    }
    if (arguments[0] == "--batch") {
        if (arguments.size() != 2) {
            std::fprintf(stderr, "%s: %s\n", programName.c_str(), appmsg::BatchNeedsOneFile);
            return ExitOptionError;
        }
        return RunBatchMode(programName, arguments[1]);
    }
    return RunCommandMode(programName, arguments);
}
