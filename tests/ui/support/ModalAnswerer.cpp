/*
 * Looks for an active modal window every 5 ms, from whichever event loop is running, and deals
 * with each window once. handled_ holds the last one dealt with, so a window still open at later
 * ticks is left alone.
 */
#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace quillon::test {

ModalAnswerer::ModalAnswerer(Handler other) : other_(std::move(other)), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
    timer_->start(5);
}

void ModalAnswerer::answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) handled_ = nullptr;  // the same dialog may be opened again later
    if (modal == nullptr || modal == handled_) return;
    handled_ = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Messages.append(SeenMessage{box->windowTitle(), box->text(), box->icon()});
        // An answer is used up even when the box has no such button; the box then closes with the
        // result Ok.
        QAbstractButton* button = Answers.isEmpty() ? nullptr : box->button(Answers.takeFirst());
        if (button != nullptr) {
            button->click();
        } else {
            box->done(QMessageBox::Ok);
        }
    } else if (other_) {
        other_(modal);
    }
}

}  // namespace quillon::test
