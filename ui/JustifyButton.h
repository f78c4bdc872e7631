#pragma once
// The flat, checkable picture buttons that choose the justification of the lines.

#include <QPoint>
#include <QString>

class QToolButton;
class QWidget;

namespace quillon {

// A 25 x 25 button at place, named name, whose picture shows four lines aligned as alignment.
QToolButton* PlaceJustifyButton(QWidget* parent, const QString& name, QPoint place, Qt::Alignment alignment,
                                const QString& hint);

}  // namespace quillon
