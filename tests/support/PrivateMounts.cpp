/*
 * Detaches the calling process from the system's mounts and lets it mount its own tmpfs. Each step
 * reports failure as text built from errno, and an empty string means success.
 */
#include "tests/support/PrivateMounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillon::test {

namespace {

bool WriteProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The text goes out in a single write because the kernel takes an ID map only as a whole.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

}  // namespace

std::string Failed(const std::string& what) {
    const char* reason = ::strerrordesc_np(errno);  // unlike strerror, safe from any thread
    return what + ": " + (reason ? reason : "error " + std::to_string(errno));
}

std::string EnterPrivateMounts() {
    // Read before unshare: inside a new user namespace without a map these would give the overflow
    // IDs instead.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return Failed("unshare");
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Failed("unshare");
        // This process becomes root of its namespace, standing for its own user outside.
        if (!WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return Failed("user namespace map");
    }
    // A new namespace starts as a copy whose mounts may still propagate to the original, so they
    // are all made private.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failed("private mounts");
    return "";
}

std::string MountTmpfs(const std::string& folder, const std::string& options) {
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return Failed("mount tmpfs");
    return "";
}

}  // namespace quillon::test
