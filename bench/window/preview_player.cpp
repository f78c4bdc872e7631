// Opens the program's preview window on a GIF file, as its Preview button does, and keeps it
// open for a while: the screenshots of an animation playing in it (scripts/screenshots.sh) are
// taken of this window on a real display.
//
//   preview_player FILE.gif SECONDS

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/ProgramWindows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.gif SECONDS\n", argv[0]);
        return 2;
    }
    quillon::ProgramWindows windows;
    windows.GifForm.ShowImage(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(std::atoi(argv[2]) * 1000, &application, &QApplication::quit);
    return application.exec();
}
