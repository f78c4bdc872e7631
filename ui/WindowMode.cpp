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

bool PlatformGiven(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") return true;
    }
    return false;
}

bool DisplayNamed(int argc, char** argv) {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || PlatformGiven(argc, argv);
}

}  // namespace

int RunWindowMode(int argc, char** argv) {
    if (!DisplayNamed(argc, argv)) {
        std::fprintf(stderr, "%s\n", uimsg::NoDisplay);
        return ExitNoDisplay;
    }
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
