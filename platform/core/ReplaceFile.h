#pragma once
// Writing a finished file so that a reader never sees it half-written and nothing else is lost.

#include <string>

#include "platform/core/Stream.h"

namespace quillon {

// Writes the content (from its position to its end) to fileName:
// - /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are written through the descriptor
//   the process holds, so an appending redirection appends;
// - the kernel opens the name for writing, so a file the user may not write is refused
//   ("Permission denied") and links are followed only where the kernel allows; a link stays and
//   the file it leads to gets the new content (a dangling link's target is made);
// - a device, a FIFO or a terminal is written directly;
// - a regular file, or a new one, is made beside the file as an unnamed file where the file
//   system allows it (else under a short temporary name that SIGINT, SIGTERM or SIGHUP remove)
//   and named over it only when complete; an existing file keeps its permission bits, owner,
//   group, POSIX ACL and extended attributes;
// - an existing file is overwritten in place when it has other hard links, when its folder takes
//   no new file, or when the new file could not keep its owner, group, ACL or attributes; the
//   whole new size is reserved before anything is written;
// - another writer renaming its file over the name meanwhile is no error: the last one to name
//   its file wins, as with a shell's redirection; a file moved away or removed while the content
//   was written is left so (FileMovedMeanwhile).
// Any number of threads may write at once, each to its own name; none waits for another.
// Any failure is a FileCreateError ("Cannot create file \"NAME\". REASON") naming fileName, and
// leaves fileName as it was, except for a write that failed in place (after the reservation) or
// to a device or held descriptor.
void ReplaceFile(const std::string& fileName, Stream& content);

}  // namespace quillon
