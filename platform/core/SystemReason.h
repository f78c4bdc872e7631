#pragma once
// The system's text for an error number, as the platform's messages quote it.

#include <string>

namespace quillon {

// strerror's text with a capital first letter and a full stop: "No such file or directory.".
std::string SystemReason(int error);

}  // namespace quillon
