#include "ui/CommandLineBox.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/DeferredIcons.h"
#include "ui/DesignFonts.h"
#include "ui/ScreenPlacement.h"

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
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    BitBtn1 = new QPushButton(tr("&Close"), this);
    SetIconAfterFirstPaint(BitBtn1, QStyle::SP_DialogCloseButton);
    BitBtn1->setGeometry(253, 132, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TCommandLineBox::SetLines(const QStringList& lines) {
    Memo1->clear();
    for (const QString& line : lines) Memo1->appendPlainText(line);
}

QStringList TCommandLineBox::Lines() const { return Memo1->toPlainText().split('\n'); }

}  // namespace quillon
