#pragma once
// The words of a countdown: its deadline read from ISO 8601 text, its format checked, and the
// text of each of its frames.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/JobRequest.h"

namespace quillon {

// A date and time as YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS followed by Z or an offset from UTC
// (+HH:MM or -HH:MM), as seconds since 1970-01-01T00:00:00Z; none for anything else (a date that
// does not exist, a time without its zone, fractions of a second).
std::optional<std::int64_t> DeadlineFromText(const std::string& text);

// Whether a format can show a time left: its units are the words days, hours, minutes and seconds
// (not within a longer word), at least one of them, each at most once, and none left out between
// the largest and the smallest used. Everything else is shown as written; a backslash shows the
// character after it as written (\days is the word days).
bool IsCountdownFormat(const std::string& format);

// The time left shown in the format: the largest unit it uses counts the whole time, the others
// what is left of the larger one; days as they are, the others with at least two digits.
std::string FormatTimeLeft(const std::string& format, std::int64_t seconds);

// The text of each frame: the time left at now and then a second later each frame, up to the
// settings' number of frames (taken as 1 to MaxCountdownFrames); once the deadline is reached
// the expired text ends the frames, so that a deadline already passed gives that text alone.
std::vector<std::string> CountdownTexts(const CountdownSettings& settings, std::int64_t now);

}  // namespace quillon
