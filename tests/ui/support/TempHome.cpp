/*
 * Points TMPDIR at a folder of its own and puts the former value back on destruction. dir_ owns
 * the fresh folder and removes it; path_ is that folder or the subfolder in it, and is what the
 * listings read.
 */
#include "support/TempHome.h"

#include <QDir>

namespace quillon::test {

// dir_ is declared before path_, so it exists when its path is taken.
TempHome::TempHome(const QString& subfolder) : path_(dir_.path()), previous_(qgetenv("TMPDIR")) {
    if (!subfolder.isEmpty()) {
        QDir(path_).mkpath(subfolder);
        path_ = QDir(path_).filePath(subfolder);
    }
    qputenv("TMPDIR", path_.toLocal8Bit());
}

TempHome::~TempHome() { qputenv("TMPDIR", previous_); }

QStringList TempHome::Files() const {
    QStringList files;
    QDir top(path_);
    for (const QString& sub : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(top.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
            files << sub + "/" + file;
    for (const QString& file : top.entryList(QDir::Files | QDir::Hidden)) files << file;
    return files;
}

QStringList TempHome::Entries() const {
    return QDir(path_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace quillon::test
