#pragma once
// Reading a text file into lines, as the platform's string lists load files.

#include <string>

#include "platform/StringList.h"

namespace quillon {

// The lines of a text file: UTF-8 with or without a byte-order mark, or Windows-1252 when the
// bytes are not UTF-8 (returned as UTF-8 either way); lines end at CR LF, CR or LF; a NUL ends
// the text. A file that cannot be opened fails with FileOpenError ("Cannot open file \"NAME\". REASON").
StringList LoadTextFile(const std::string& fileName);
// The same decoding for bytes already read.
StringList TextLinesFromBytes(std::string bytes);

}  // namespace quillon
