#pragma once
// Widgets put at their designed places, as the windows' layouts give them.

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

namespace quillon {

// A label at place, sized to its text.
QLabel* PlaceLabel(QWidget* parent, const QString& text, QPoint place);

}  // namespace quillon
