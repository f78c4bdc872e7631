#pragma once
// A small folder tree in a temporary folder, with HOME pointing at its home/ for as long as the
// object lives, and the browse roots the folder tree tests give the tree:
//
//   home/        the home folder (not a mount)          net/   a network mount
//   usb/         a removable mount                      disc/  an empty CD-ROM
//
// home/ holds ordinary, hidden, linked, looping, unreadable and oddly named folders and the user's
// trash; usb/ holds a per-mount trash.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/shell/MountTable.h"

namespace quillon::test {

class FolderFixture {
public:
    FolderFixture();
    ~FolderFixture();
    FolderFixture(const FolderFixture&) = delete;
    FolderFixture& operator=(const FolderFixture&) = delete;

    // The folder at relative (under the temporary folder) with a trailing "/".
    QString Folder(const QString& relative) const;
    std::string FolderPath(const QString& relative) const { return Folder(relative).toStdString(); }
    void MakeFolder(const QString& relative) const;
    std::vector<BrowseRoot> Roots() const;

    // The folder names the fixture's home/ shows with every folder accepted.
    static const QStringList& AllHomeFolders();

private:
    QTemporaryDir dir_;
    QByteArray previousHome_;
};

}  // namespace quillon::test
