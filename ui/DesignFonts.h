#pragma once
// The fonts the windows were laid out with, or their nearest installed stand-ins.

#include <QFont>

namespace quillon {

// "MS Sans Serif", 11 pixels: the captions and buttons of every window.
QFont DialogFont();
// "MS Sans Serif" at another pixel height (the about window's product name).
QFont DialogFont(int pixelHeight);
// "Courier", 11 pixels, fixed pitch: the command line window.
QFont FixedPitchFont();

}  // namespace quillon
