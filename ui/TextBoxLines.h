#pragma once
// The lines of a text box as the box shows them.

#include "platform/core/StringList.h"

class QPlainTextEdit;

namespace quillon {

// One entry per line on screen: a paragraph the box wraps counts as several lines, split where
// the box wraps it. An empty last line does not count.
StringList ScreenLines(const QPlainTextEdit* box);

}  // namespace quillon
