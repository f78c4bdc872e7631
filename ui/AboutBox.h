#pragma once
// The about window: name, version, description, and links to the maker's pages and e-mail.

#include <QDialog>

#include <memory>

#include "ui/GoToWeb.h"
#include "ui/UpgradeCheck.h"

class QLabel;
class QPushButton;

namespace quillon {

class ClickableLabel;
class TBrowseForFolderDlg;
class TSaveEdit;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the window modally until it is closed.
    void ShowAbout();
    // Opens address in the default browser, or says that it could not.
    void OpenWebPage(const QString& address);

    const TGoToWeb& GoToWeb() const { return GoToWeb1; }

    QPushButton* OKButton = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Check for Upgrade..."
    QLabel* VersionLabel = nullptr;
    ClickableLabel* StaticText3 = nullptr;  // the author's e-mail address
    ClickableLabel* StaticText4 = nullptr;  // the maker's web site
    ClickableLabel* StaticText7 = nullptr;  // "More info..." on the mailing list
    TSaveEdit* SaveEdit1 = nullptr;         // hidden: the updater's remembered path
    TBrowseForFolderDlg* BrowseForFolderDlg = nullptr;

private slots:
    void OKButtonClick();
    void StaticText3Click();
    void StaticText4Click();
    void StaticText7Click();
    void BitBtn1Click();

private:
    void FormCreate();

    TGoToWeb GoToWeb1;
    std::unique_ptr<UpgradeCheck> upgrade_;
};

}  // namespace quillon
