#pragma once
// Where the running program lives.

#include <string>

namespace quillon {

// The folder of the running executable, with its trailing separator.
std::string ExecutableFolder();

}  // namespace quillon
