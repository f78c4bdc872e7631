/*
 * Carries an upgrade request from a stored updater path to a running updater. The path lives in
 * the savedPath field: FindUpdater writes it there, and Run and RunUpdater read it back, so it
 * must be set before RunUpdater is called. Run tests a remembered path itself, but after browsing
 * it relies on the dialog's own verdict.
 */
#include "ui/UpgradeCheck.h"

#include <QFile>
#include <QMessageBox>

#include "engine/Version.h"
#include "platform/shell/Folders.h"
#include "platform/shell/ProcessStart.h"
#include "platform/core/SystemReason.h"
#include "ui/TBrowseForFolderDlg.h"
#include "ui/TSaveEdit.h"
#include "ui/UiMessages.h"
#include "ui/WebAddresses.h"

namespace quillon {

bool UpgradeCheck::IsUpdater(const QString& path) {
    // The slash test comes first, so an empty text or "updater" is refused without a file lookup,
    // while "/opt/updater" goes on to the executable check.
    return path.startsWith(QLatin1Char('/')) && IsExecutableFile(QFile::encodeName(path).toStdString());
}

void UpgradeCheck::Run() {
    if (IsUpdater(parts_.savedPath->text())) {
        RunUpdater();
        return;
    }
    const auto answer = QMessageBox::question(parts_.owner, uimsg::ProgramCaption, uimsg::Text(uimsg::UpdaterMissingQuestion),
                                              QMessageBox::Yes | QMessageBox::No);
    // Browsing happens only after Yes; a No and a browse without a result both lead to the
    // download question.
    if (answer == QMessageBox::Yes && FindUpdater()) {
        RunUpdater();
    } else {
        AskToDownload();
    }
}

bool UpgradeCheck::FindUpdater() {
    parts_.browse->exec();
    const bool found = parts_.browse->UpdaterFound();
    // Kept as chosen: file names here are case-sensitive.
    parts_.savedPath->setText(parts_.browse->UpdaterPath());
    // Saved even when found is false, so the last folder is kept too.
    parts_.savedPath->Save();
    return found;
}

void UpgradeCheck::AskToDownload() {
    const auto answer = QMessageBox::question(parts_.owner, uimsg::ProgramCaption, uimsg::Text(uimsg::DownloadUpdaterQuestion),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) parts_.openWebPage(QString::fromUtf8(UpdaterDownloadPage));
}

bool UpgradeCheck::RunUpdater() {
    const QString updater = parts_.savedPath->text();
    const ProgramStart start = StartProgram(QFile::encodeName(updater).toStdString(),
                                            {"Quillon", VersionText, QFile::encodeName(parts_.programFolder).toStdString()});
    if (!start.Started()) {
        QMessageBox::critical(parts_.owner, uimsg::ProgramCaption,
                              uimsg::FormatMessage(uimsg::UpdaterStartFailed, updater) + QLatin1Char('\n') +
                                  QString::fromLocal8Bit(SystemReason(start.error)));
        return false;
    }
    // Reached only after a successful start, since the error box above needs its owner window.
    parts_.closeProgram();
    return true;
}

}  // namespace quillon
