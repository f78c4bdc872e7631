#pragma once
// Shows the command line that gives the same image as the main window's settings.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class TCommandLineBox : public QDialog {
    Q_OBJECT
public:
    explicit TCommandLineBox(QWidget* parent = nullptr);

    // Replaces the memo's text by the one-line command; cannotCarry shows the note that a value
    // holds an apostrophe no command can carry.
    void SetCommand(const QString& command, bool cannotCarry = false);
    QString Command() const;
    // Puts the command on the clipboard.
    void CopyCommand();

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* NoteText = nullptr;
    QPushButton* BTN_Copy = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace quillon
