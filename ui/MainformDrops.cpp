#include "ui/Mainform.h"

// Files dropped on the settings window from a file manager: a picture anywhere becomes the
// background picture, a text file on the text box its lines.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>

#include "engine/TextLayout.h"
#include "platform/core/TextFile.h"
#include "ui/DroppedFiles.h"
#include "ui/ErrorBox.h"
#include "ui/TSaveCheckBox.h"
#include "ui/TSaveEdit.h"
#include "ui/TextBoxLines.h"
#include "ui/UiMessages.h"

namespace quillon {

void TMainform::AcceptFileDrops() {
    setAcceptDrops(true);
    // The controls that take dropped text of their own would insert a file's address instead.
    for (QWidget* widget : findChildren<QWidget*>())
        if (widget->acceptDrops()) widget->installEventFilter(this);
    Text->viewport()->installEventFilter(this);
}

bool TMainform::FileDropEvent(QWidget* target, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedFile(drag->mimeData()).isEmpty()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = DroppedFile(drop->mimeData());
        if (file.isEmpty()) return false;
        drop->acceptProposedAction();
        RunHandler(this, [&] { FileDropped(file, target == Text || target == Text->viewport()); });
        return true;
    }
    default: return false;
    }
}

void TMainform::FileDropped(const QString& file, bool onTextBox) {
    switch (KindOfFile(file)) {
    case DroppedKind::Picture:
        ED_ImageName->setText(QFileInfo(file).absoluteFilePath());
        CK_BackImage->setChecked(true);
        StartPreview();
        return;
    case DroppedKind::Text:
        if (onTextBox) {
            // As file= reads them: the same decoding, line ends and limits.
            Text->setPlainText(TextForLines(LoadTextFile(file.toStdString(), {.MaxLines = MaxImageSide})));
            return;
        }
        break;
    case DroppedKind::Other: break;
    }
    QMessageBox::warning(this, uimsg::ProgramCaption,
                         uimsg::Text(onTextBox ? uimsg::DropNeitherTextNorPicture : uimsg::DropNotAPicture)
                             .arg(QFileInfo(file).fileName()));
}

void TMainform::dragEnterEvent(QDragEnterEvent* event) {
    if (!FileDropEvent(this, event)) QWidget::dragEnterEvent(event);
}

void TMainform::dragMoveEvent(QDragMoveEvent* event) {
    if (!FileDropEvent(this, event)) QWidget::dragMoveEvent(event);
}

void TMainform::dropEvent(QDropEvent* event) {
    if (!FileDropEvent(this, event)) QWidget::dropEvent(event);
}

}  // namespace quillon
