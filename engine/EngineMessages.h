#pragma once
// The fixed texts of the option errors a job records. Callers and tests compare against these.

namespace quillon::engmsg {

inline constexpr const char* CantParse = "Can't parse command line";
inline constexpr const char* CheckApostrophes = "Can't understand command line - check the use of apostrophies!";
inline constexpr const char* UnknownCommand = "Unknown command - ";
inline constexpr const char* UnknownParameter = "Unknown parameter - ";
inline constexpr const char* NoText = "Can't understand command line! - no text to output!";
inline constexpr const char* BadHexCode = "Invalid colr or back specification - can't understand hex code";
inline constexpr const char* BadColour = "Invalid colr or back specification";

}  // namespace quillon::engmsg
