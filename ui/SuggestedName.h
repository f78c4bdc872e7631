#pragma once
// A file name for the image, made from its text: what Save Image offers and the command line's
// output name.

#include <QString>

#include "platform/core/StringList.h"

namespace quillon {

// The first line's letters and digits in lower case, every other run of characters one '-', at
// most MaxSuggestedStem characters, and ".gif"; "quillon.gif" when that leaves nothing.
QString SuggestedFileName(const StringList& lines);

inline constexpr int MaxSuggestedStem = 32;

}  // namespace quillon
