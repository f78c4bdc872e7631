#pragma once
// Answers the modal windows a test opens: message boxes are recorded and answered from Answers or
// closed; any other
// modal window (a colour chooser, a file dialog, one of our own dialogs) goes to the test's
// handler, which must close it. Modal windows run their own event loop, so the answering
// happens from a timer inside that loop.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;

namespace quillon::test {

struct SeenMessage {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
};

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* modal)>;
    explicit ModalAnswerer(Handler other = {});

    QList<SeenMessage> Messages;
    // Buttons to press in the coming message boxes, in order; a box beyond them is closed.
    QList<QMessageBox::StandardButton> Answers;

private slots:
    void answer();

private:
    Handler other_;
    QTimer* timer_;
    QPointer<QWidget> handled_;
};

}  // namespace quillon::test
