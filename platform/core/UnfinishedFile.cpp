#include "platform/core/UnfinishedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace quillon {

namespace {

// The temporary name of the file in progress, for the signal handler.
char temporaryName[PATH_MAX + 1];
volatile sig_atomic_t haveTemporary = 0;
constexpr std::array<int, 3> CleanupSignals{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, CleanupSignals.size()> previousActions{};
std::array<bool, CleanupSignals.size()> handled{};

void RemoveTemporaryAndResignal(int signal) {
    if (haveTemporary) ::unlink(temporaryName);
    haveTemporary = 0;
    for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
        if (CleanupSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
    }
    ::raise(signal);
}

// Blocks the cleanup signals for its lifetime, so that the handler never sees a half-set name
// and a stop never falls between the two steps that name an unnamed file.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : CleanupSignals) sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// An unnamed file gets its name through its /proc entry: linkat with an empty path would need a
// privilege that ordinary users lack.
std::string ProcEntry(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool Link(int fd, const std::string& path) {
    return ::linkat(AT_FDCWD, ProcEntry(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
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
    const std::string pattern = folder_ + "/.quillon-XXXXXX";
    if (pattern.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return;
    }
    const SignalsHeld held;
    std::memcpy(temporaryName, pattern.c_str(), pattern.size() + 1);
    fd_ = ::mkostemp(temporaryName, O_CLOEXEC);
    if (fd_ < 0) return;
    name_ = temporaryName;
    haveTemporary = 1;
    for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndResignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(CleanupSignals[i], nullptr, &previousActions[i]);
        // A signal the process ignores (as under nohup) stays ignored.
        handled[i] = previousActions[i].sa_handler != SIG_IGN;
        if (handled[i]) ::sigaction(CleanupSignals[i], &action, nullptr);
    }
}

UnfinishedFile::~UnfinishedFile() {
    if (fd_ < 0) return;
    if (!closed_) ::close(fd_);
    if (name_.empty()) return;
    if (!named_) ::unlink(name_.c_str());
    const SignalsHeld held;
    haveTemporary = 0;
    for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
        if (handled[i]) ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
    }
}

bool UnfinishedFile::GiveName(const std::string& path) {
    if (name_.empty()) return named_ = LinkUnnamed(path);
    // A network file system may report a failed write only when the file is closed.
    closed_ = true;
    if (::close(fd_) != 0) return false;
    const SignalsHeld held;
    if (::rename(name_.c_str(), path.c_str()) != 0) return false;
    haveTemporary = 0;
    return named_ = true;
}

bool UnfinishedFile::LinkUnnamed(const std::string& path) {
    // A link never replaces a name: a new file gets its own at once, an existing one is replaced
    // by renaming a temporary link over it. No stop signal but SIGKILL falls between the two.
    if (Link(fd_, path)) return true;
    if (errno != EEXIST) return false;
    const SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder_ + "/.quillon-" + RandomSuffix();
        if (!Link(fd_, temporary)) {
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
