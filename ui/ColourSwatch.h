#pragma once
// A small panel filled with one colour, which it also tells a screen reader in the command
// line's writing ("$RRGGBB").

#include <QFrame>

#include "engine/Colours.h"

namespace quillon {

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    ColourValue Colour() const { return colour_; }
    void SetColour(ColourValue colour);

signals:
    void ColourChanged();

private:
    ColourValue colour_ = 0;
};

// Between our colour values (0x00BBGGRR) and Qt's colours.
QColor ToQColor(ColourValue colour);
ColourValue FromQColor(const QColor& colour);

}  // namespace quillon
