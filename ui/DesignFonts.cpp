#include "ui/DesignFonts.h"

namespace quillon {

QFont DialogFont() { return DialogFont(11); }

QFont DialogFont(int pixelHeight) {
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont FixedPitchFont() {
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

}  // namespace quillon
