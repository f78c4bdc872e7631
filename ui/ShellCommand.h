#pragma once
// The command that makes the image a request describes: one line for a POSIX shell, naming every
// value that differs from what command mode assumes without options.

#include <QString>
#include <QStringList>

#include "engine/JobRequest.h"

namespace quillon {

// "quillon text='Hi' outp='hi.gif' ...": each option is one shell word, key=value with the value
// quoted; the program puts the value's apostrophes back. A value with a line break or another
// control character is written as $'...' with escapes (\r\n between lines).
QString ShellCommand(const JobRequest& request);

// A value of the request holds an apostrophe, which ends an option's value: no command can carry
// it, and the one shown makes another image.
bool CommandCannotCarry(const JobRequest& request);

// The anim key's words, in the order of AnimationKind.
QStringList AnimationKindNames();
// The just key's word for a justification code.
const char* JustificationText(std::uint8_t justification);

// One value quoted as a single shell word.
QString ShellQuoted(const QString& value);

}  // namespace quillon
