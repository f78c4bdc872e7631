/*
 * Turns a QLabel into a link by emitting clicked from its mouse and key handlers.
 */
#include "ui/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quillon {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that got the press even when the pointer has left it, so
    // dragging off the link cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Returning without the base class leaves the key accepted, so Return on a link does not also
    // press a dialog's default button.
    case Qt::Key_Space: emit clicked(); return;
    default: QLabel::keyPressEvent(event);
    }
}

}  // namespace quillon
