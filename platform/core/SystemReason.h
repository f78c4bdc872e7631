#pragma once
// The system's text for an error number, as the platform's messages quote it.

#include <string>

namespace quillon {

// The system's text, as strerror gives it, with a capital first letter and a full stop: "No such
// file or directory.". Safe to call from any thread.
std::string SystemReason(int error);

}  // namespace quillon
