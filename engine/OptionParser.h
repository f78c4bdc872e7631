#pragma once
// The option string: tokens of a four-letter key, "=" and a value in apostrophes
// (colr='red' text='Hello'), applied in order to a request.

#include <cstdint>
#include <string>

#include "engine/JobRequest.h"
#include "engine/OptionErrors.h"
#include "platform/core/StringList.h"

namespace quillon {

// A request and what its option string said besides.
struct ParsedOptions {
    JobRequest Request;
    OptionErrors Errors;
    // The value of the last text token when that value is not empty; empty otherwise.
    std::string TextValue;
};

// The request the caller's settings give before any option is applied: lime "Times New Roman"
// 12 on black, border 10, the caller's picture, bevel, justification, output path, face and
// reduction method.
JobRequest RequestFromSettings(const JobSettings& settings);

// Parses the whole option string over the caller's settings; the lines of a file= option are
// the request's. With callerLines the caller has lines of its own to draw, and a string without
// a text is no error. Platform errors (a bad integer, an unreadable file) pass to the caller.
ParsedOptions ParseOptions(const std::string& options, const JobSettings& settings = {}, bool callerLines = false);
// The request of a whole job: the parsed options, drawing the lines of a file= option, else the
// caller's lines when there are any, else the text value cut at CR LF pairs (none after an
// option error, which the error image reports).
ParsedOptions ParseJobOptions(const std::string& options, const StringList* lines, const JobSettings& settings);

// Records what is missing from a whole job's options once all are applied: a text of its own
// (textGiven or lines of a file=) beside a countdown, which draws its own text; a countdown's
// deadline; any text at all for another kind (unless the caller has lines of its own).
void CheckTextAndDeadline(const JobRequest& request, bool textGiven, bool callerLines, OptionErrors& errors);
// Cuts the next token off the front of rest.
void NextToken(std::string& rest, std::string& token, OptionErrors& errors);
// A token that begins with "text='" is replaced by its value; returns whether it was one.
bool TakeTextValue(std::string& token);
// Applies one key token to the request.
void ApplyOption(const std::string& token, JobRequest& request, OptionErrors& errors);
// "right" gives 0, "center" 1, anything else 2.
std::uint8_t JustificationFromText(const std::string& value);
// Appends the lines of text, cut at CR LF pairs only, to lines.
void SplitLines(const std::string& text, StringList& lines);

}  // namespace quillon
