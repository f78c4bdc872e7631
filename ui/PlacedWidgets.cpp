/*
 * Sizes each label to its text at once, so callers can place controls by its width.
 */
#include "ui/PlacedWidgets.h"

#include <QLabel>

namespace quillon {

QLabel* PlaceLabel(QWidget* parent, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    label->adjustSize();
    return label;
}

}  // namespace quillon
