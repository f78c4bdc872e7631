#pragma once
// The lines of the text box: they end where Enter was pressed. The box's soft wrapping is for the
// eye only and never breaks a line of the image.

#include <QString>

#include "platform/core/StringList.h"

namespace quillon {

// The text cut at its line breaks; an empty last line does not count, so a final Enter adds none.
StringList TypedLines(const QString& text);
// The text box's text for lines, which TypedLines gives back.
QString TextForLines(const StringList& lines);

}  // namespace quillon
