/*
 * Lets the user pick a folder in a TDirTree and checks at each selection whether the updater is in
 * it. DirTreeChange does that check and enables OK by its result, so BitBtn1Click can accept
 * without checking again. Both buttons end in QDialog's own accept or reject, and the answer stays
 * in updaterFound_ and updaterPath_ for the caller to read afterwards.
 */
#include "ui/TBrowseForFolderDlg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "platform/shell/Folders.h"
#include "ui/ScreenPlacement.h"
#include "ui/TDirTree.h"
#include "ui/UiMessages.h"

namespace quillon {

TBrowseForFolderDlg::TBrowseForFolderDlg(QWidget* parent) : QDialog(parent) {
    setFixedSize(326, 373);
    CentreOnScreenWhenFirstShown(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    DirTree = new TDirTree(this);
    DirTree->setAccessibleName(tr("Folders"));
    DirTree->setGeometry(17, 6, 292, 292);
    // The tree is not built yet, so these setters only store their values; the folders are first
    // read when the dialog is shown.
    DirTree->SetReadOnStart(true);
    DirTree->SetDirType(TDirType(dtNormal) | dtAll);
    DirTree->SetAllowNetwork(true);
    DirTree->SetGoBelowRecycleBin(true);
    DirTree->SetFastLoad(true);

    StaticText1 = new QLabel(uimsg::Text(uimsg::DirectoryCaption).trimmed(), this);
    StaticText1->setGeometry(17, 303, 292, 17);
    StaticText2 = new QLabel(tr("Found"), this);
    StaticText2->setGeometry(17, 321, 292, 17);

    BitBtn1 = new QPushButton(tr("OK"), this);
    BitBtn1->setGeometry(85, 342, 75, 25);
    BitBtn1->setEnabled(false);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(tr("Cancel"), this);
    BitBtn2->setGeometry(166, 342, 75, 25);

    connect(DirTree, &TDirTree::OnChange, this, &TBrowseForFolderDlg::DirTreeChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TBrowseForFolderDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TBrowseForFolderDlg::BitBtn2Click);
    setWindowTitle(tr("Browse For Folder"));
}

void TBrowseForFolderDlg::DirTreeChange() {
    const QString folder = DirTree->Directory();
    // Until OK is pressed this is the bare folder; BitBtn1Click replaces it with the full path of
    // the program.
    updaterPath_ = folder;
    const QString caption = uimsg::Text(uimsg::DirectoryCaption) + folder;
    StaticText1->setText(StaticText1->fontMetrics().elidedText(caption, Qt::ElideMiddle, StaticText1->width()));
    StaticText1->setToolTip(folder);
    // "?" is the tree's answer for no selection. Other answers end with "/", so the file name is
    // appended directly.
    const bool found = folder != QStringLiteral("?") &&
                       IsExecutableFile(QFile::encodeName(folder + QString::fromUtf8(UpdaterFileName)).toStdString());
    StaticText2->setText(uimsg::Text(found ? uimsg::UpdaterFoundStatus : uimsg::UpdaterNotFoundStatus));
    StaticText2->setStyleSheet(found ? QStringLiteral("color: red") : QStringLiteral("color: palette(window-text)"));
    BitBtn1->setEnabled(found);
    if (found) QApplication::beep();
}

void TBrowseForFolderDlg::BitBtn1Click() {
    updaterFound_ = true;
    updaterPath_ = DirTree->Directory() + QString::fromUtf8(UpdaterFileName);
    accept();
}

void TBrowseForFolderDlg::BitBtn2Click() { reject(); }

// Overridden because Escape and the close box come here without passing BitBtn2Click; it clears a
// true left by an earlier OK.
void TBrowseForFolderDlg::reject() {
    updaterFound_ = false;
    QDialog::reject();
}

}  // namespace quillon
