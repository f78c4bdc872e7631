#pragma once
// The program's lines on stderr, in the one form every mode uses: "quillon: MESSAGE".

#include <string>

#include "app/JobOutcome.h"

namespace quillon {

// "quillon: [PLACE: ]MESSAGE[ (KIND)]" and its line end, without a full stop at the message's
// end. PLACE says where in the input the message belongs (FILE:LINE in a batch); KIND names a
// platform error's kind for a bug report.
std::string ReportLine(const std::string& message, const std::string& place = "", const std::string& kind = "");

// "quillon: [PLACE: ]warning: MESSAGE" and its line end.
std::string WarningLine(const std::string& message, const std::string& place = "");

// How a job that did not succeed ended: an option error whose error image then could not be
// written, its message (a platform error with its kind), then why the error image could not be
// made, when it could not. Empty for a job that succeeded.
std::string OutcomeReport(const JobOutcome& outcome, const std::string& place = "");

// Writes report lines to stderr at once, so that they never interleave with other output.
void PrintReport(const std::string& lines);

}  // namespace quillon
