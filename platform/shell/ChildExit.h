#pragma once
// Learning how a started program ended without ever waiting for it.

#include <sys/types.h>

namespace quillon {

// A descriptor that becomes readable once the program ends, so that an event loop can watch it;
// -1 when the system offers none. The caller closes it.
int OpenExitHandle(pid_t pid);

enum class ChildEnd { Running, Succeeded, Failed };

// Collects the program's end if it has come, which also frees its process entry: Succeeded for
// exit code 0, Failed for any other code or a signal. Never blocks.
ChildEnd CollectChild(pid_t pid);

}  // namespace quillon
