#include "ui/WindowMode.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QApplication>

#include "ui/DesktopIdentity.h"
#include "ui/ErrorBox.h"
#include "ui/ProgramWindows.h"
#include "ui/SessionEnd.h"
#include "ui/Translations.h"
#include "ui/UiMessages.h"
#include "ui/WaylandPlatform.h"

namespace quillon {

namespace {

// Qt ends the process with abort() when its platform plugin cannot reach a display; a user
// starting the program over ssh deserves one clear line and an exit code instead of a crash.
// Until the application object stands, Qt's own messages are held back and a fatal one ends the
// process with that line.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", uimsg::NoDisplay);
    std::_Exit(ExitNoDisplay);
}

// Where -platform stands among the arguments; 0 where it does not.
int PlatformOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") return i;
    }
    return 0;
}

bool PlatformGiven(int argc, char** argv) { return PlatformOption(argc, argv) != 0; }

// The platform named on the command line, else in the environment; empty where none is.
QString AskedPlatform(int argc, char** argv) {
    const int option = PlatformOption(argc, argv);
    if (option != 0) return option + 1 < argc ? QString::fromLocal8Bit(argv[option + 1]) : QString();
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

bool DisplayNamed(int argc, char** argv) {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || PlatformGiven(argc, argv);
}

// Qt's Wayland plugin is a package of its own; without it a Wayland session gets XWayland where
// an X server is named, and otherwise a line that names the package.
bool ReadyForWayland(int argc, char** argv) {
    const PlatformRequest request{AskedPlatform(argc, argv), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                                  !qEnvironmentVariableIsEmpty("DISPLAY")};
    switch (ChoosePlatformStart(request, PlatformPluginFolders())) {
        case PlatformStart::AsQtChooses: return true;
        case PlatformStart::XWayland: qputenv("QT_QPA_PLATFORM", "xcb"); return true;
        case PlatformStart::NoWaylandPlugin: break;
    }
    std::fprintf(stderr, "%s\n", uimsg::NoWaylandPlugin);
    return false;
}

}  // namespace

int RunWindowMode(int argc, char** argv) {
    if (!DisplayNamed(argc, argv)) {
        std::fprintf(stderr, "%s\n", uimsg::NoDisplay);
        return ExitNoDisplay;
    }
    if (!ReadyForWayland(argc, argv)) return ExitNoDisplay;
    const QtMessageHandler qtHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    application.setQuitOnLastWindowClosed(false);
    SetApplicationTitle("Set automatically");
    SetDesktopIdentity(application);
    const Translations translations;

    ProgramWindows windows;
    const SessionEnd sessionEnd(application, windows.Mainform);
    QObject::connect(&windows.Mainform, &TMainform::Closed, &application, &QApplication::quit);
    windows.Mainform.show();
    return application.exec();
}

}  // namespace quillon
