#include "ui/WindowMode.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QPixmap>

#include "ui/AboutBox.h"
#include "ui/BuiltInPictures.h"
#include "ui/ColRedHelp.h"
#include "ui/CommandLineBox.h"
#include "ui/ErrorBox.h"
#include "ui/GifForm.h"
#include "ui/Mainform.h"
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

bool DisplayNamed() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int RunWindowMode(int argc, char** argv) {
    if (!DisplayNamed()) {
        std::fprintf(stderr, "%s\n", uimsg::NoDisplay);
        return ExitNoDisplay;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    application.setQuitOnLastWindowClosed(false);
    SetApplicationTitle("Set automatically");
    application.setWindowIcon(QPixmap::fromImage(ProgramIconPicture()));

    TMainform mainform;
    TAboutBox aboutBox(&mainform);
    TGifForm gifForm(&mainform);
    TCommandLineBox commandLineBox(&mainform);
    TColRedHelp colRedHelp(&mainform);
    mainform.SetCompanions(MainformCompanions{&aboutBox, &gifForm, &commandLineBox, &colRedHelp});
    QObject::connect(&mainform, &TMainform::Closed, &application, &QApplication::quit);

    mainform.show();
    return application.exec();
}

}  // namespace quillon
