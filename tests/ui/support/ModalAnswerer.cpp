#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace quillon::test {

ModalAnswerer::ModalAnswerer(Handler other) : m_other(std::move(other)), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &ModalAnswerer::answer);
    m_timer->start(5);
}

void ModalAnswerer::answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) m_handled = nullptr;  // the same dialog may be opened again later
    if (modal == nullptr || modal == m_handled) return;
    m_handled = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Messages.append(SeenMessage{box->windowTitle(), box->text(), box->icon()});
        QAbstractButton* button = Answers.isEmpty() ? nullptr : box->button(Answers.takeFirst());
        if (button != nullptr) {
            button->click();
        } else {
            box->done(QMessageBox::Ok);
        }
    } else if (m_other) {
        m_other(modal);
    }
}

}  // namespace quillon::test
