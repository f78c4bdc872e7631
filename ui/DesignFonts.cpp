#include "ui/DesignFonts.h"

#include <QStringList>

namespace quillon {

QFont DialogFont() { return DialogFont(11); }

QFont DialogFont(int pixelHeight) {
    QFont font;
    // The windows were laid out for a narrow sans serif face; where that face is missing, the
    // Arial-metric Liberation Sans keeps the texts inside their places, where a wider default
    // sans serif face would clip them.
    font.setFamilies(QStringList{"MS Sans Serif", "Liberation Sans", "Arial"});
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
