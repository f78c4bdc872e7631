/*
 * Computes window positions and sizes with plain arithmetic, then applies them to widgets.
 * PlaceBeside and CentreOnScreen measure the window with its frame, pass the sizes to
 * BesidePosition or CentredPosition, and move it to the result. CentreOnScreenWhenFirstShown
 * delays the centring with an event filter.
 */
#include "ui/ScreenPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace quillon {

QPoint CentredPosition(QSize window, QSize screen) {
    return QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

GifFormFit FitGifForm(QSize picture, QSize screen) {
    GifFormFit fit{QSize(picture.width() + 26, picture.height() + 100), false};
    // Widening to 220 leaves Moved false; a cap sets it. On a 1920 by 1080 screen, a 100 by 50
    // picture gives 220 by 150, and a 1900 by 400 one gives 1820 by 500 with Moved true.
    if (fit.Window.width() < 220) {
        fit.Window.setWidth(220);
    } else if (fit.Window.width() > screen.width() - 100) {
        fit.Window.setWidth(screen.width() - 100);
        fit.Moved = true;
    }
    if (fit.Window.height() > screen.height() - 100) {
        fit.Window.setHeight(screen.height() - 100);
        fit.Moved = true;
    }
    return fit;
}

QSize ScreenSizeOf(const QWidget* window) { return window->screen()->geometry().size(); }

QPoint BesidePosition(QRect other, QSize window, QRect screen) {
    constexpr int Gap = 8;
    // std::clamp needs an upper bound no lower than its lower one, so a window taller than the
    // screen gets the screen's top.
    const int top = std::clamp(other.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - window.height()));
    if (other.right() + Gap + window.width() <= screen.right() + 1) return {other.right() + 1 + Gap, top};
    if (other.left() - Gap - window.width() >= screen.left()) return {other.left() - Gap - window.width(), top};
    return screen.topLeft() + CentredPosition(window, screen.size());
}

void PlaceBeside(QWidget* window, const QWidget* other) {
    window->move(BesidePosition(other->frameGeometry(), window->frameGeometry().size(), window->screen()->geometry()));
}

void CentreOnScreen(QWidget* window) {
    const QPoint corner = CentredPosition(window->frameGeometry().size(), ScreenSizeOf(window));
    window->move(window->screen()->geometry().topLeft() + corner);
}

namespace {

// Centres its window at the window's first Show event, then leaves.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            CentreOnScreen(static_cast<QWidget*>(watched));
            // Deletion waits for the event loop, as this object's own function is still running.
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void CentreOnScreenWhenFirstShown(QWidget* window) { new FirstShowCentring(window); }

void SetOuterSize(QWidget* window, QSize outer) {
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    window->setFixedSize(outer - frameExtra);
}

}  // namespace quillon
