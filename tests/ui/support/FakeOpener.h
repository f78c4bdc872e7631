#pragma once
// Stands in for the desktop's opener program: for as long as the object lives, PATH holds only a
// fresh folder, in which Install puts an "xdg-open" shell script that records the address it is
// given and its process id, then runs the given lines.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/types.h>

namespace quillon::test {

class FakeOpener {
public:
    FakeOpener();
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // lines run after the recording, by /bin/sh with nothing else on PATH; a script that is not
    // executable is left readable only.
    void Install(const QString& lines, bool executable = true);

    // The address the opener was given; empty while it has not started.
    QUrl Opened() const;
    // The opener's process id; -1 while it has not started.
    pid_t Pid() const;

private:
    QTemporaryDir dir_;
    QByteArray previousPath_;
};

// True once pid is gone entirely: ended and collected, not left as a defunct entry.
bool Collected(pid_t pid);

}  // namespace quillon::test
