#pragma once
// The program's command mode: one conversion from the command-line arguments.

#include <string>
#include <vector>

namespace quillon {

// A POSIX shell takes the apostrophes of colr='red' as its own quotes and passes colr=red; an
// argument of letters, "=" and a value without any apostrophe gets them back, whatever the
// key's length, so that a mistyped key is reported as such instead of swallowing what follows.
// Arguments with apostrophes (quoted as "colr='red'") pass unchanged.
std::string RestoreApostrophes(const std::string& argument);
// The option string of the arguments: each argument, its apostrophes restored, followed by one blank.
std::string JoinArguments(const std::vector<std::string>& arguments);

// Runs one job with the joined arguments. A platform error prints "quillon: MESSAGE (KIND)" on
// stderr and gives ExitPlatformError; an option error still writes the error image, then prints
// its message on stderr and gives ExitOptionError, also when even the error image could not be
// made. Warnings of the job go to stderr as they come.
int RunCommandMode(const std::vector<std::string>& arguments);

}  // namespace quillon
