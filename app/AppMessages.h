#pragma once
// The fixed texts of the program's own messages. Tests compare against these.

namespace quillon::appmsg {

inline constexpr const char* NoSettingsWindow =
    "this build has no settings window; give the options on the command line (quillon --help)";
inline constexpr const char* BatchNeedsOneFile =
    "--batch comes first and takes one file name (- for standard input)";
inline constexpr const char* UnknownOption = "unknown option ";
inline constexpr const char* SeeHelp = "Try 'quillon --help' for more information.";
inline constexpr const char* NoErrorImage = "no error image written: ";
inline constexpr const char* CannotReadStandardInput = "Cannot read the standard input";

}  // namespace quillon::appmsg
