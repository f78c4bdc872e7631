#pragma once
// Error reports print a message as a sentence.

#include <string>

namespace quillon {

// The message with a full stop at its end, unless it already ends in one.
std::string WithFullStop(const std::string& message);

}  // namespace quillon
