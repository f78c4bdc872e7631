#pragma once
// The end of what the program prints on standard output (help, version).

namespace quillon {

// Flushes and closes standard output. ExitSuccess when everything printed reached it, else
// ExitPlatformError after saying why on stderr (a full disk, a closed pipe, /dev/full): output
// that was lost is never reported as success. writeError is errno after the writes: a text
// longer than the buffer goes out while it is written, and a write that failed then has set it.
int FinishStandardOutput(int writeError = 0);

}  // namespace quillon
