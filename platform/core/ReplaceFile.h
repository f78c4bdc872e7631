#pragma once
// Writing a finished file so that a reader never sees it half-written and nothing else is lost.

#include <string>

#include "platform/core/Stream.h"

namespace quillon {

// Writes the content (from its position to its end) to fileName:
// - a symbolic link is followed, so the link stays and its target gets the new content;
// - a regular file, or a new one, is written to a short-named temporary file beside it and
//   renamed over it; an existing file's permission bits (and owner, where the process may set
//   it) carry over; SIGINT, SIGTERM or SIGHUP during the write remove the temporary file;
// - where no temporary file can be made beside it, an existing file is overwritten in place;
// - anything else that exists (a device, a FIFO, a terminal, /dev/stdout) is written directly.
// Any failure is a FileCreateError ("Cannot create file \"NAME\". REASON") naming fileName, and
// leaves fileName as it was, except for a failed write in place or to a device.
void ReplaceFile(const std::string& fileName, Stream& content);

}  // namespace quillon
