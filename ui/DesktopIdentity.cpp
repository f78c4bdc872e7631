#include "ui/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "ui/BuiltInPictures.h"

namespace quillon {

void SetDesktopIdentity(QGuiApplication& application) {
    // The Wayland app id; the X11 class is the application's name.
    QGuiApplication::setDesktopFileName(DesktopEntryName);
    QCoreApplication::setApplicationName(WindowClassName);
    application.setWindowIcon(QIcon::fromTheme(DesktopEntryName, QIcon(QPixmap::fromImage(ProgramIconPicture()))));
}

}  // namespace quillon
