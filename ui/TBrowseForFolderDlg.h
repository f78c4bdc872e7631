#pragma once
// The dialog in which the user points to the folder that holds the updater. OK is offered only
// while the selected folder holds it as a program this user may run.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace quillon {

class TDirTree;

// The updater's file name, looked for in the folder the user picks.
inline constexpr const char* UpdaterFileName = "Renewdesk";

class TBrowseForFolderDlg : public QDialog {
    Q_OBJECT

public:
    explicit TBrowseForFolderDlg(QWidget* parent = nullptr);

    // The answer of the last use: true only after OK, and then UpdaterPath is the updater's path;
    // otherwise UpdaterPath is the folder last selected ("?" or empty when none).
    bool UpdaterFound() const { return updaterFound_; }
    const QString& UpdaterPath() const { return updaterPath_; }

    TDirTree* DirTree = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QLabel* StaticText1 = nullptr;   // the selected folder
    QLabel* StaticText2 = nullptr;   // whether the updater is there

public slots:
    // The close box and Escape end the dialog as Cancel does.
    void reject() override;

private slots:
    void DirTreeChange();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    bool updaterFound_ = false;
    QString updaterPath_;
};

}  // namespace quillon
