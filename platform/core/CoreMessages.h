#pragma once
// The fixed texts of the errors of streams, files and text conversion. Callers and tests compare
// against these; texts that name a file, a size or a reason are put together by the functions below.

#include <cstddef>
#include <string>

namespace quillon::platmsg {

inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* StreamSeekError = "Stream seek error";
// The reason given for a path that names a device, a FIFO or a folder where a file is read.
inline constexpr const char* NotARegularFile = "Not a regular file.";
// The reason given when the file being replaced was moved or removed while it was written.
inline constexpr const char* FileMovedMeanwhile = "The file was moved or removed while it was written.";

// "Cannot open file "NAME". REASON"
std::string CannotOpenFile(const std::string& fileName, const std::string& reason);
// "Cannot create file "NAME". REASON"
std::string CannotCreateFile(const std::string& fileName, const std::string& reason);
// "Text file "NAME" is larger than N bytes"
std::string TextFileTooLarge(const std::string& fileName, std::size_t maxBytes);
// "Text file "NAME" has more than N lines"
std::string TextFileTooTall(const std::string& fileName, std::size_t maxLines);
// "'TEXT' is not a valid integer value"
std::string NotAnInteger(const std::string& text);
// "Cannot assign a SOURCE to a TARGET"
std::string CannotAssign(const std::string& source, const std::string& target);

}  // namespace quillon::platmsg
