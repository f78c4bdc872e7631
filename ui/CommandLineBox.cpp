/*
 * Shows a command line in a read-only text widget and copies it to the clipboard. The widget holds
 * the only copy of the command: SetCommand writes it there, and Command and CopyCommand read it
 * back, so what is copied is what is shown.
 */
#include "ui/CommandLineBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/DeferredIcons.h"
#include "ui/DesignFonts.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiMessages.h"

namespace quillon {

TCommandLineBox::TCommandLineBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Command Line Preview"));
    setFont(DialogFont());
    setFixedSize(582, 169);
    CentreOnScreenWhenFirstShown(this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setAccessibleName(tr("Command line"));
    Memo1->setGeometry(6, 6, 562, 109);
    Memo1->setFont(FixedPitchFont());
    Memo1->setReadOnly(true);
    // One line of the shell, wrapped for the eye only.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks inside a long word where no word boundary fits. With the horizontal scroll bar off,
    // text running past the edge would have no bar to reach it by.
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    NoteText = new QLabel(this);
    NoteText->setGeometry(6, 116, 562, 15);
    NoteText->setText(uimsg::Text(uimsg::CommandCannotCarry));
    // Stays hidden until SetCommand is told that the command cannot carry a value; a later call
    // without that hides it again.
    NoteText->hide();

    BTN_Copy = new QPushButton(tr("C&opy"), this);
    BTN_Copy->setGeometry(172, 132, 75, 25);
    BTN_Copy->setToolTip(tr("Copy the command line"));
    connect(BTN_Copy, &QPushButton::clicked, this, &TCommandLineBox::CopyCommand);

    BitBtn1 = new QPushButton(tr("&Close"), this);
    SetIconAfterFirstPaint(BitBtn1, QStyle::SP_DialogCloseButton);
    BitBtn1->setGeometry(253, 132, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TCommandLineBox::SetCommand(const QString& command, bool cannotCarry) {
    Memo1->setPlainText(command);
    NoteText->setVisible(cannotCarry);
}

// Wrapping on screen adds no line breaks to the text, so a command set as one line comes back, and
// reaches the clipboard, as one line.
QString TCommandLineBox::Command() const { return Memo1->toPlainText(); }

void TCommandLineBox::CopyCommand() { QGuiApplication::clipboard()->setText(Command()); }

}  // namespace quillon
