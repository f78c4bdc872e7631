#pragma once
// The "Check for Upgrade..." flow: find the updater (the remembered path, else the user points to
// its folder in the browse dialog, else the download page is offered), start it with the product
// name, the version and the program's folder as three separate arguments, and end the program
// once it has started. A start that fails is reported and the program keeps running.

#include <QString>

#include <functional>

class QWidget;

namespace quillon {

class TBrowseForFolderDlg;
class TSaveEdit;

class UpgradeCheck {
public:
    struct Parts {
        QWidget* owner = nullptr;                 // parent of the questions and reports
        TSaveEdit* savedPath = nullptr;           // the remembered updater path
        TBrowseForFolderDlg* browse = nullptr;    // where the user points to the updater's folder
        std::function<void(const QString&)> openWebPage;
        std::function<void()> closeProgram;       // called once the updater has started
        QString programFolder;                    // with its trailing "/"
    };

    explicit UpgradeCheck(Parts parts) : parts_(std::move(parts)) {}

    // The whole flow, as the button runs it.
    void Run();
    // Runs the browse dialog and remembers its answer (the updater's path after OK, else the
    // folder last selected); true after OK.
    bool FindUpdater();
    // Offers the updater's download page.
    void AskToDownload();
    // Starts the remembered updater; true when it started (the program is then being closed).
    bool RunUpdater();

    // True when path names the updater as a program this user may run. Only a full path counts,
    // so that a remembered "?" or a bare name can never start a file of the current folder.
    static bool IsUpdater(const QString& path);

private:
    Parts parts_;
};

}  // namespace quillon
