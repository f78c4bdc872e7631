#pragma once
// Explains the eight colour-reduction methods of the main window's list.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace quillon {

// The help text, line by line.
QStringList ColourReductionHelpLines();

class TColRedHelp : public QDialog {
    Q_OBJECT
public:
    explicit TColRedHelp(QWidget* parent = nullptr);

    // Shows the window beside the main window, or brings it to the front when it is open.
    void ShowModeless();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace quillon
