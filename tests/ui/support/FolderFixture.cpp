/*
 * Builds a folder tree on disk and points HOME into it, then restores the access rights and HOME
 * on destruction. Folder() turns a relative name into an absolute path, and the creation of
 * folders and the browse roots both go through it. HOME belongs to the whole process, so fixtures
 * whose lives overlap must end in reverse order.
 */
#include "support/FolderFixture.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <filesystem>
#include <stdexcept>

namespace quillon::test {

namespace fs = std::filesystem;

FolderFixture::FolderFixture() : previousHome_(qgetenv("HOME")) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    // mkpath makes the parents too, so "home/Alpha/Inner" also gives home and home/Alpha.
    for (const char* folder : {"home/Alpha/Inner", "home/beta", "home/.hidden/deep", "home/locked/child",
                               "home/My Folder \xC3\x84\xC3\x96/sub", "home/.local/share/Trash/files/old", "net/shared",
                               "usb/photos"}) {
        MakeFolder(QString::fromUtf8(folder));
    }
    // The name carries the user's number: for uid 1000 the folder is usb/.Trash-1000/files/x.
    MakeFolder(QStringLiteral("usb/.Trash-%1/files/x").arg(getuid()));
    MakeFolder(QStringLiteral("disc"));
    const fs::path home = Folder(QStringLiteral("home")).toStdString();
    QFile file(QString::fromStdString((home / "file.txt").string()));
    file.open(QIODevice::WriteOnly);
    fs::create_directory_symlink(home / "Alpha", home / "link_to_alpha");
    // A relative target counts from the folder holding the link, so home/loop is home again, and
    // so is home/loop/loop.
    fs::create_directory_symlink(".", home / "loop");
    // These two links name each other and never resolve, so AllHomeFolders does not list them. The
    // first is made before its target exists, which a symbolic link allows.
    fs::create_symlink(home / "loop_b", home / "loop_a");
    fs::create_symlink(home / "loop_a", home / "loop_b");
    // Must follow the making of home/locked/child, which an ordinary user could not create once
    // the rights are gone.
    fs::permissions(home / "locked", fs::perms::none);
    qputenv("HOME", Folder(QStringLiteral("home")).toLocal8Bit());
    // Without this variable the user's data folder falls back to .local/share under HOME, where
    // the trash was made above.
    qunsetenv("XDG_DATA_HOME");
}

FolderFixture::~FolderFixture() {
    // dir_ is destroyed after this body and could not empty the folder without these rights.
    fs::permissions(FolderPath(QStringLiteral("home/locked")), fs::perms::owner_all);
    qputenv("HOME", previousHome_);
}

QString FolderFixture::Folder(const QString& relative) const {
    QString path = dir_.path() + QLatin1Char('/') + relative;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

void FolderFixture::MakeFolder(const QString& relative) const { QDir().mkpath(Folder(relative)); }

std::vector<BrowseRoot> FolderFixture::Roots() const {
    return {{FolderPath(QStringLiteral("home")), DriveType::Fixed, false},
            {FolderPath(QStringLiteral("net")), DriveType::Network, true},
            {FolderPath(QStringLiteral("usb")), DriveType::Removable, true},
            {FolderPath(QStringLiteral("disc")), DriveType::CdRom, true}};
}

const QStringList& FolderFixture::AllHomeFolders() {
    // In order without regard to case: beta comes before "My Folder", which a plain byte order
    // would put first.
    static const QStringList folders{QStringLiteral(".hidden"),       QStringLiteral(".local"),
                                     QStringLiteral("Alpha"),         QStringLiteral("beta"),
                                     QStringLiteral("link_to_alpha"), QStringLiteral("locked"),
                                     QStringLiteral("loop"),          QString::fromUtf8("My Folder \xC3\x84\xC3\x96")};
    return folders;
}

}  // namespace quillon::test
