#include "ui/JustifyButton.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>

namespace quillon {

namespace {

// Four lines of text aligned as the justification they stand for, in the colour of a button's
// text, so that a dark palette shows them as well as a light one.
QIcon JustificationIcon(Qt::Alignment alignment, const QColor& ink) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(ink);
    const int lengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        const int left = alignment == Qt::AlignLeft ? 2 : alignment == Qt::AlignRight ? 14 - length : (16 - length) / 2;
        painter.drawLine(left, 3 + i * 3, left + length - 1, 3 + i * 3);
    }
    return QIcon(picture);
}

// Draws the button's icon again when its palette changes (the desktop switching to dark).
class IconInk : public QObject {
public:
    IconInk(QToolButton* button, Qt::Alignment alignment) : QObject(button), alignment_(alignment) {
        button->installEventFilter(this);
        Paint(button);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) Paint(static_cast<QToolButton*>(watched));
        return false;
    }

private:
    void Paint(QToolButton* button) const {
        button->setIcon(JustificationIcon(alignment_, button->palette().color(QPalette::ButtonText)));
    }
    Qt::Alignment alignment_;
};

}  // namespace

QToolButton* PlaceJustifyButton(QWidget* parent, const QString& name, QPoint place, Qt::Alignment alignment,
                                const QString& spokenName, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(QRect(place, QSize(25, 25)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    new IconInk(button, alignment);
    button->setToolTip(hint);
    button->setAccessibleName(spokenName);
    return button;
}

}  // namespace quillon
