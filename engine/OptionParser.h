#pragma once
// The option string: tokens of a four-letter key, "=" and a value in apostrophes
// (colr='red' text='Hello'), applied in order to the job state.

#include <cstdint>
#include <string>

namespace quillon {

// Parses the whole string into the job state. On return optionText holds the value of the last
// text token when that value is not empty, and is empty otherwise.
void ParseOptions(std::string& optionText);
// Cuts the next token off the front of rest.
void NextToken(std::string& rest, std::string& token);
// A token that begins with "text='" is replaced by its value; returns whether it was one.
bool TakeTextValue(std::string& token);
// Applies one key token to the job state.
void ApplyOption(const std::string& token);
// "right" gives 0, "center" 1, anything else 2.
std::uint8_t JustificationFromText(const std::string& value);
// Appends the lines of text, cut at CR LF pairs only, to the job's lines.
void SplitLines(const std::string& text);

}  // namespace quillon
