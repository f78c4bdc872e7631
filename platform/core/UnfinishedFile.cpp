#include "platform/core/UnfinishedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quillon {

namespace {

// How often a temporary name is drawn again when the one drawn is taken.
constexpr int NameAttempts = 100;

// An unnamed file gets its name through its /proc entry: linkat with an empty path would need a
// privilege that ordinary users lack.
std::string ProcEntry(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool Link(int fd, const char* path) {
    return ::linkat(AT_FDCWD, ProcEntry(fd).c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

std::string RandomSuffix() {
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> random{};
    // A name taken by chance is tried again, so bytes that could not be read only cost attempts.
    const ssize_t ignored = ::getrandom(random.data(), random.size(), 0);
    (void)ignored;
    std::string suffix;
    for (unsigned char r : random) suffix += Letters[r % (sizeof Letters - 1)];
    return suffix;
}

}  // namespace

UnfinishedFile::UnfinishedFile(const std::string& folder) : folder_(folder) {
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        // Only a kernel or a file system without unnamed files makes us fall back to a name;
        // any other failure (no space, no inodes, no descriptors, no permission) is final.
        if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
    }
    MakeNamed();
}

void UnfinishedFile::MakeNamed() {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string name = folder_ + "/.quillon-" + RandomSuffix();
        if (name.size() > PATH_MAX) {
            errno = ENAMETOOLONG;
            return;
        }
        const bool made = pending_.Make(name, [this](const char* path) {
            fd_ = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
            return fd_ >= 0;
        });
        if (made) {
            name_ = name;
            return;
        }
        if (errno != EEXIST) return;
    }
}

UnfinishedFile::~UnfinishedFile() {
    if (fd_ < 0) return;
    if (!closed_) ::close(fd_);
    // Removed before it is forgotten, so that no stop falls between the two.
    if (!name_.empty() && !named_) ::unlink(name_.c_str());
}

bool UnfinishedFile::GiveName(const std::string& path) {
    if (name_.empty()) return named_ = LinkUnnamed(path);
    // A network file system may report a failed write only when the file is closed.
    closed_ = true;
    if (::close(fd_) != 0) return false;
    if (::rename(name_.c_str(), path.c_str()) != 0) return false;
    pending_.Forget();
    return named_ = true;
}

bool UnfinishedFile::LinkUnnamed(const std::string& path) {
    // A link never replaces a name: a new file gets its own at once, an existing one is replaced
    // by renaming a temporary link over it, which a stop in between removes.
    if (Link(fd_, path.c_str())) return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string temporary = folder_ + "/.quillon-" + RandomSuffix();
        PendingName link;
        if (!link.Make(temporary, [this](const char* name) { return Link(fd_, name); })) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace quillon
