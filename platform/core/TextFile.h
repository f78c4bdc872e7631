#pragma once
// Reading a text file into lines, as the platform's string lists load files.

#include <cstddef>
#include <limits>
#include <string>

#include "platform/core/StringList.h"

namespace quillon {

// What a text file may hold; a larger one is refused before its lines are made.
struct TextFileLimits {
    std::size_t MaxBytes = std::size_t{16} << 20;  // 16 MiB
    std::size_t MaxLines = std::numeric_limits<std::size_t>::max();
};

// The lines of a text file: UTF-16 (little or big endian) when it starts with that byte-order
// mark, else UTF-8 with or without a byte-order mark, or Windows-1252 when the bytes are not
// UTF-8 (returned as UTF-8 either way); lines end at CR LF, CR or LF; a NUL ends the text.
// A file that cannot be opened fails with FileOpenError ("Cannot open file \"NAME\". REASON");
// one beyond the limits with ReadError, as soon as reading shows it.
StringList LoadTextFile(const std::string& fileName, const TextFileLimits& limits = {});
// The same decoding for bytes already read.
StringList TextLinesFromBytes(std::string bytes);
// Text as it stands when it is valid UTF-8, else read as Windows-1252 like a text file's bytes
// (returned as UTF-8 either way), so that a text given as an option reads as the same text in a file.
std::string Utf8OrWindows1252(std::string bytes);

}  // namespace quillon
