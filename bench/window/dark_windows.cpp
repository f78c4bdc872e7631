// Opens the settings window, then the about window, under a dark palette, as a desktop with a dark
// scheme gives the program its colours, and keeps them open for a while: the screenshots of the
// dark windows (scripts/screenshots.sh) are taken of these on a real display. Qt of Debian 12
// reads no dark scheme of its own without a desktop's platform theme.
//
//   dark_windows SECONDS

#include <QApplication>
#include <QPoint>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/ProgramWindows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    QApplication::setPalette(dark);
    quillon::ProgramWindows windows;
    windows.Mainform.Text->setPlainText("Hello, Quillon!");
    windows.Mainform.show();
    // The about window after the settings window's picture is taken, beside it.
    QTimer::singleShot(5000, &application, [&windows] {
        windows.AboutBox.move(windows.Mainform.frameGeometry().topRight() + QPoint(20, 0));
        windows.AboutBox.show();
    });
    QTimer::singleShot(std::atoi(argv[1]) * 1000, &application, &QApplication::quit);
    return application.exec();
}
