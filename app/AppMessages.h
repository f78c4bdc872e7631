#pragma once
// The fixed texts of the program's own messages. Tests compare against these.

namespace quillon::appmsg {

inline constexpr const char* NoSettingsWindow =
    "this build has no settings window; give the options on the command line (quillon --help)";
// The program with the settings window, whose window module could not be loaded: the loader's
// reason (which names the module's file) comes between the two.
inline constexpr const char* WindowModuleNotLoaded = "cannot open the settings window: its module could not be loaded: ";
inline constexpr const char* WindowModuleHint =
    " (reinstall quillon, or give the options on the command line; quillon --help)";
inline constexpr const char* BatchNeedsOneFile =
    "--batch comes first and takes one file name (- for standard input), then optionally -j N";
// The batch's jobs option without a usable number, followed by what it was given, if anything.
inline constexpr const char* BadJobCount = "-j and --jobs take the number of lines to run at once, from 1 to 1024";
inline constexpr const char* BadJobCountGiven = ", not ";
inline constexpr const char* UnknownOption = "unknown option ";
inline constexpr const char* SeeHelp = "Try 'quillon --help' for more information.";
inline constexpr const char* NoErrorImage = "no error image written: ";
// Help or version that could not be written, followed by the system's reason.
inline constexpr const char* CannotWriteOutput = "Cannot write the standard output: ";
// Batch input: a read that failed (followed by the system's reason), a NUL byte, a line too long.
inline constexpr const char* CannotReadBatch = "Cannot read the batch: ";
inline constexpr const char* BatchNotText = "Not a text of option strings (it holds a NUL byte); the batch stops here";
inline constexpr const char* BatchLineTooLong = "Line longer than 1 MiB, skipped";

}  // namespace quillon::appmsg
