#include "ui/DeferredIcons.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace quillon {

namespace {

// Waits for the button's first paint, then sets the icon from the event loop (not inside the
// paint) and goes.
class IconOnFirstPaint final : public QObject {
public:
    IconOnFirstPaint(QAbstractButton* button, QStyle::StandardPixmap icon) : QObject(button), icon_(icon) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QPointer<QAbstractButton> button = static_cast<QAbstractButton*>(watched);
            const QStyle::StandardPixmap icon = icon_;
            QTimer::singleShot(0, button, [button, icon] {
                if (button) button->setIcon(button->style()->standardIcon(icon));
            });
            deleteLater();
        }
        return false;
    }

private:
    const QStyle::StandardPixmap icon_;
};

}  // namespace

void SetIconAfterFirstPaint(QAbstractButton* button, QStyle::StandardPixmap icon) {
    button->installEventFilter(new IconOnFirstPaint(button, icon));
}

}  // namespace quillon
