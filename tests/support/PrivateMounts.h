#pragma once
// Mounts that only one test process sees, for tests that need a small or an empty file system.

#include <string>

namespace quillon::test {

// Gives the calling process a mount namespace of its own (inside a user namespace of its own
// unless it is root), with no mount shared with the rest of the system. Call it in a child
// process that has no other threads. Empty on success, else why it was refused.
std::string EnterPrivateMounts();

// What failed and errno's reason for it: "unshare: Operation not permitted".
std::string Failed(const std::string& what);

// Mounts a tmpfs with the options (such as "size=64k") at folder; empty on success, else why not.
std::string MountTmpfs(const std::string& folder, const std::string& options);

}  // namespace quillon::test
