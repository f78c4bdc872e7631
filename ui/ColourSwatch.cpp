/*
 * Fills a frame with one colour by way of its palette and converts between ColourValue and QColor.
 */
#include "ui/ColourSwatch.h"

namespace quillon {

QColor ToQColor(ColourValue colour) {
    const ColourChannels channels = SplitColour(colour);
    return QColor(channels.Red, channels.Green, channels.Blue);
}

ColourValue FromQColor(const QColor& colour) { return MakeColour(colour.red(), colour.green(), colour.blue()); }

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this a child widget lets its parent's background show through, and the palette
    // colour would not be seen.
    setAutoFillBackground(true);
    SetColour(0);
}

void ColourSwatch::SetColour(ColourValue colour) {
    colour_ = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(colour));
    setPalette(colours);
    setAccessibleDescription(QString::fromStdString(ColourToHex(colour)));
    // Sent last, so a slot that calls Colour() gets the new value; it is also sent when the colour
    // is unchanged.
    emit ColourChanged();
}

}  // namespace quillon
