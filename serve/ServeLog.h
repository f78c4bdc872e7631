#pragma once
// The service's lines on stderr, one write each, so that lines of many threads never mix and
// the journal keeps each whole. They carry no time: the journal adds one.

#include <string>
#include <string_view>

namespace quillon {

// "quillon: serve: LINE" and its line end.
void LogLine(const std::string& line);

// The request's target as the access log shows it: a sig= parameter and the bytes past the first
// 200 left out, so that no signature and no giant query lands in the log.
std::string LoggedTarget(std::string_view target);

}  // namespace quillon
