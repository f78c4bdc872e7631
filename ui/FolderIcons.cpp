/*
 * Picks icons by name from the icon theme, each with a standard icon of the current style to fall
 * back on, and builds a folder icon that looks open while selected.
 */
#include "ui/FolderIcons.h"

#include <QApplication>
#include <QStyle>

namespace quillon {
namespace {

QIcon Themed(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

}  // namespace

QIcon RootIcon(DriveType type, bool isHome) {
    // The home folder keeps its own icon whatever kind of mount it lies on.
    if (isHome) return Themed("user-home", QStyle::SP_DirHomeIcon);
    switch (type) {
        case DriveType::Network: return Themed("folder-remote", QStyle::SP_DriveNetIcon);
        case DriveType::CdRom: return Themed("media-optical", QStyle::SP_DriveCDIcon);
        case DriveType::Removable: return Themed("drive-removable-media", QStyle::SP_DriveFDIcon);
        case DriveType::RamDisk: return Themed("media-flash", QStyle::SP_DriveHDIcon);
        default: return Themed("drive-harddisk", QStyle::SP_DriveHDIcon);
    }
}

QIcon FolderIcon() {
    const QIcon closed = Themed("folder", QStyle::SP_DirClosedIcon);
    const QIcon open = Themed("folder-open", QStyle::SP_DirOpenIcon);
    QIcon icon;
    // The selected look comes only from pixmaps added for that mode, so each size needs both a
    // closed and an open one.
    for (const QSize& size : {QSize(16, 16), QSize(22, 22), QSize(32, 32)}) {
        icon.addPixmap(closed.pixmap(size), QIcon::Normal);
        icon.addPixmap(open.pixmap(size), QIcon::Selected);
    }
    return icon;
}

}  // namespace quillon
