#pragma once
// The fixed texts of the library's own refusals. Callers and tests compare against these.

namespace quillon::libmsg {

inline constexpr const char* NullArgument = "A required argument is NULL: ";
inline constexpr const char* NotUtf8 = "Not valid UTF-8: ";
inline constexpr const char* OptionsTooLong = "The options are longer than the limit of 1048576 bytes";
inline constexpr const char* NotAFolder = "Not a folder: ";
inline constexpr const char* UnknownMethod = "Unknown reduction method: ";
inline constexpr const char* NoResultMemory = "Out of memory";
inline constexpr const char* UnknownFailure = "The conversion failed for an unknown reason";

}  // namespace quillon::libmsg
