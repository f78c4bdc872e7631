#pragma once
// Points the process's temporary folder (TMPDIR) at a fresh one for as long as the object lives,
// so that a test sees every file the code under test leaves there.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillon::test {

class TempHome {
public:
    // subfolder, when given, is made inside the fresh folder and becomes TMPDIR.
    explicit TempHome(const QString& subfolder = QString());
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString Path() const { return path_; }
    // Every file below the folder (one level of folders deep), folders not counted.
    QStringList Files() const;
    // The names directly in the folder.
    QStringList Entries() const;

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray previous_;
};

}  // namespace quillon::test
