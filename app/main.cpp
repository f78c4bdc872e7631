// The program's entry: command mode with arguments, the settings window without (in a build
// with windows); --help and --version alone answer at once.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandMode.h"
#include "engine/Job.h"
#include "engine/Version.h"
#ifdef QUILLON_WINDOWS
#include "ui/WindowMode.h"
#endif

int main(int argc, char** argv) {
    using namespace quillon;
    const std::string programName = ProgramName;
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    if (arguments.empty()) {
#ifdef QUILLON_WINDOWS
        return RunWindowMode(argc, argv);
#else
        std::fprintf(stderr,
                     "quillon: this build has no settings window; give the options on the command line "
                     "(quillon --help)\n");
        return ExitOptionError;
#endif
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        for (const std::string& line : UsageLines()) std::printf("%s\n", line.c_str());
        return ExitSuccess;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("Quillon v%s\n", VersionText);
        return ExitSuccess;
    }
    return RunCommandMode(programName, arguments);
}
