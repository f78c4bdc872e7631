#pragma once
// The last line of defence against a failed allocation that nothing caught.

#include <string>

namespace quillon {

// From now on an exception that would end the program in std::terminate ends it with
// "PROGRAM: Out of memory" on stderr and exit code 1 when it is std::bad_alloc; any other such
// exception still aborts, as a fault should. Jobs catch their own allocation failures; this
// covers the rest (arguments, the batch input, the window's own code).
void ExitOnUncaughtOutOfMemory(const std::string& programName);

}  // namespace quillon
