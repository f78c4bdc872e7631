#pragma once
// The platform's integer syntax: optional leading blanks, then an optional sign and decimal
// digits, or "$" and hexadecimal digits, nothing after the digits, within the 32-bit signed range.

#include <cstdint>
#include <string>

namespace quillon {

// Reads text in the integer syntax; anything else fails with ConvertError
// ("'TEXT' is not a valid integer value").
std::int32_t TextToInteger(const std::string& text);

}  // namespace quillon
