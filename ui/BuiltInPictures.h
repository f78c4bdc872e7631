#pragma once
// The pictures the windows carry: GIFs drawn at build time by the program's own conversion job,
// read back through our GIF reader and drawn by our GIF drawing.

#include <QImage>

namespace quillon {

// The main window's banner.
QImage BannerPicture();
// The program's icon.
QImage ProgramIconPicture();

}  // namespace quillon
