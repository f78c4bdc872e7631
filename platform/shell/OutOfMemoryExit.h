#pragma once
// The last line of defence against a failed allocation that nothing caught.

#include <string>

namespace quillon {

// From now on an exception that would end the program in std::terminate ends it with
// "PROGRAM: Out of memory" on stderr and the exit code when it is std::bad_alloc; any other such
// exception still aborts, as a fault should. Jobs catch their own allocation failures; this
// covers the rest (arguments, the batch input, the window's own code). It holds for the C++
// runtime this code is linked with: a module with a runtime of its own calls it once more.
void ExitOnUncaughtOutOfMemory(const std::string& programName, int exitCode);

}  // namespace quillon
