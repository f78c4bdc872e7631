#pragma once
// The fixed texts of the program's own messages. Tests compare against these.

namespace quillon::appmsg {

inline constexpr const char* NoSettingsWindow =
    "this build has no settings window; give the options on the command line (quillon --help)";
inline constexpr const char* BatchNeedsOneFile = "--batch takes one file name (- for standard input)";
inline constexpr const char* CannotReadStandardInput = "Cannot read the standard input";

}  // namespace quillon::appmsg
