#pragma once
// The engine's messages in the window's language: the engine knows no Qt, so its fixed texts are
// listed here for the translators, each checked at compile time against the engine's constant.
// The command line and the error image keep the engine's English.

#include <QString>

namespace quillon {

// message with the engine text it begins with translated, and the rest (a file name, a list of
// characters) as it is; a message that begins with none of them as it is.
QString TranslatedEngineMessage(const QString& message);

}  // namespace quillon
