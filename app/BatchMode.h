#pragma once
// The batch mode: many conversions in one process, one option string per line.

#include <cstddef>
#include <optional>
#include <string>

namespace quillon {

// The option string of one batch line, or none for a line to skip (empty, blank or a comment
// starting with "#"). A line is written as the command line's joined arguments are, apostrophes
// and all; the CR of a CR LF line end and trailing blanks are dropped, and the one blank that
// ends every joined command line is added back.
std::optional<std::string> BatchLineOptions(std::string line);

// Runs every line of the batch file (source "-" reads standard input), each as soon as it has
// been read: with one job, before the next is read; with more, up to that many lines at once on
// as many threads, each file written and each report printed in line order all the same, so
// that what the batch writes and prints does not depend on the number of jobs. Messages go to stderr as "quillon: FILE:LINE: MESSAGE"
// and warnings as "quillon: FILE:LINE: warning: MESSAGE" (FILE "-" for standard input); a
// failing line does not stop the batch. The result is ExitPlatformError when any line (or
// reading the batch itself) hit a platform error, else ExitOptionError when any line had an
// option error, else ExitSuccess.
int RunBatchMode(const std::string& source, std::size_t jobs = 1);

}  // namespace quillon
