#include "ui/JustifyButton.h"

#include <QPainter>
#include <QToolButton>

namespace quillon {

namespace {

// Four lines of text aligned as the justification they stand for.
QIcon JustificationIcon(Qt::Alignment alignment) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    const int lengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        const int left = alignment == Qt::AlignLeft ? 2 : alignment == Qt::AlignRight ? 14 - length : (16 - length) / 2;
        painter.drawLine(left, 3 + i * 3, left + length - 1, 3 + i * 3);
    }
    return QIcon(picture);
}

}  // namespace

QToolButton* PlaceJustifyButton(QWidget* parent, const QString& name, QPoint place, Qt::Alignment alignment,
                                const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(QRect(place, QSize(25, 25)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIcon(JustificationIcon(alignment));
    button->setToolTip(hint);
    return button;
}

}  // namespace quillon
