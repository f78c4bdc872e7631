// The program's entry: command mode with arguments, the settings window without (in a build
// with windows); help, version and batch requests are answered before any option is parsed.

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "app/BatchMode.h"
#include "app/CommandLineRequest.h"
#include "app/CommandMode.h"
#include "app/ErrorReport.h"
#include "app/HelpText.h"
#include "app/JobOutcome.h"
#include "app/StandardOutput.h"
#include "app/UsableCpuCount.h"
#include "engine/Version.h"
#include "platform/shell/OutOfMemoryExit.h"
#include "serve/ServeMode.h"
#ifdef QUILLON_WINDOWS
#include "app/WindowModuleLoader.h"
#endif

int main(int argc, char** argv) {
    using namespace quillon;
    // Comes first because the argument vector on the next line already allocates.
    ExitOnUncaughtOutOfMemory(ProgramName, ExitPlatformError);
    // The program's name, argv[0], is left out, so a start without arguments gives an empty
    // vector.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineRequest request = ReadCommandLine(arguments);

    switch (request.request) {
    case Request::WindowMode:
#ifdef QUILLON_WINDOWS
        // Gets the untouched argc and argv, because the window toolkit reads options of its own
        // from them.
        return RunWindowModule(argc, argv);
#else
        PrintReport(ReportLine(appmsg::NoSettingsWindow));
        return ExitOptionError;
#endif
    case Request::Help:
        errno = 0;
        std::fputs(HelpText().c_str(), stdout);
        return FinishStandardOutput(errno);
    case Request::Version:
        errno = 0;
        std::printf("Quillon v%s\n", VersionText);
        return FinishStandardOutput(errno);
    case Request::Batch:
        // A job count of 0 stands for none given and is replaced by the number of usable CPUs.
        return RunBatchMode(request.argument, request.jobs != 0 ? request.jobs : UsableCpuCount());
    case Request::BadJobCount:
        // An empty argument leaves out the part that quotes the given value.
        PrintReport(ReportLine(appmsg::BadJobCount +
                               (request.argument.empty() ? "" : appmsg::BadJobCountGiven + ("'" + request.argument + "'"))));
        return ExitOptionError;
    case Request::BatchMisused:
        PrintReport(ReportLine(appmsg::BatchNeedsOneFile));
        return ExitOptionError;
    case Request::UnknownOption:
        // ReportLine ends its own line, so the pointer to the help stands on a second line and
        // needs its own line end.
        PrintReport(ReportLine(appmsg::UnknownOption + request.argument) + appmsg::SeeHelp + "\n");
        return ExitOptionError;
    case Request::Serve:
        // Drops the first argument and passes on the rest. begin() + 1 needs at least one
        // argument, so ReadCommandLine must not answer Serve or Sign for an empty list.
        return RunServeMode({arguments.begin() + 1, arguments.end()}, UsableCpuCount());
    case Request::Sign:
        return RunSignMode({arguments.begin() + 1, arguments.end()});
    case Request::Convert:
        // The one request that leaves the switch; the others return from inside it.
        break;
    }
    return RunCommandMode(arguments);
}
