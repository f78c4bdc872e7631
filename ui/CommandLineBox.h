#pragma once
// Shows the command line that gives the same image as the main window's settings.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace quillon {

class TCommandLineBox : public QDialog {
    Q_OBJECT
public:
    explicit TCommandLineBox(QWidget* parent = nullptr);

    // Replaces the memo's lines, one memo line per entry.
    void SetLines(const QStringList& lines);
    QStringList Lines() const;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace quillon
