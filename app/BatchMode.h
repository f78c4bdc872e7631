#pragma once
// The batch mode: many conversions in one process, one option string per line.

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The option string of one batch line, or none for a line to skip (empty, blank or a comment
// starting with "#"). A line is written as the command line's joined arguments are, apostrophes
// and all; the CR of a CR LF line end and trailing blanks are dropped, and the one blank that
// ends every joined command line is added back.
std::optional<std::string> BatchLineOptions(std::string line);

// The lines of a batch: each ends at LF.
std::vector<std::string> SplitBatchLines(const std::string& text);

// Runs every line of the batch file (source "-" reads standard input). Each failing line prints
// "LINE: message" on stderr and the batch goes on. The result is ExitPlatformError when any line
// (or reading the batch itself) hit a platform error, else ExitOptionError when any line had an
// option error, else ExitSuccess.
int RunBatchMode(const std::string& programName, const std::string& source);

}  // namespace quillon
