/*
 * Swaps PATH for a private folder until destruction; the script Install writes there reports back
 * through two files, which Pid and Opened read.
 */
#include "support/FakeOpener.h"

#include <QFile>

#include <signal.h>

#include <cerrno>
#include <stdexcept>

#include "support/Files.h"

namespace quillon::test {

FakeOpener::FakeOpener() : previousPath_(qgetenv("PATH")) {
    if (!dir_.isValid()) throw std::runtime_error("cannot make the opener's folder");
    qputenv("PATH", QFile::encodeName(dir_.path()));
}

FakeOpener::~FakeOpener() { qputenv("PATH", previousPath_); }

void FakeOpener::Install(const QString& lines, bool executable) {
    const QString script = dir_.filePath("xdg-open");
    // The pid is written first, so once Opened gives an address, Pid is ready too. The
    // three-argument arg fills in one pass, leaving a %1 inside lines alone.
    WriteFile(script, QString("#!/bin/sh\necho $$ > '%1'\nprintf '%s' \"$1\" > '%2'\n%3\n")
                          .arg(dir_.filePath("pid"), dir_.filePath("address"), lines)
                          .toUtf8());
    QFile::setPermissions(script, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             : QFile::ReadOwner | QFile::WriteOwner);
}

QUrl FakeOpener::Opened() const {
    QFile file(dir_.filePath("address"));
    return file.open(QIODevice::ReadOnly) ? QUrl(QString::fromUtf8(file.readAll())) : QUrl();
}

pid_t FakeOpener::Pid() const {
    QFile file(dir_.filePath("pid"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const int pid = file.readAll().trimmed().toInt(&ok);
    // The file is briefly empty before echo writes; toInt then fails, giving -1.
    return ok ? pid : -1;
}

// Signal 0 only probes; a defunct process still answers, so ESRCH alone means gone.
bool Collected(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

}  // namespace quillon::test
