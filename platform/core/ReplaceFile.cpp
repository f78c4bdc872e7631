#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"

namespace quillon {

namespace {

[[noreturn]] void CannotCreate(const std::string& fileName, int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    throw FileCreateError(platmsg::CannotCreateFile(fileName, reason + "."));
}

// The permissions a newly created file would get.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<struct stat> StatOf(const std::string& path, bool followLinks) {
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (result != 0) return std::nullopt;
    return info;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links ends at, existing or not (a dangling link names the file
// to create). Relative link targets count from the link's own folder.
std::string FollowLinks(const std::string& fileName) {
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        const auto info = StatOf(path, false);
        if (!info || !S_ISLNK(info->st_mode)) return path;
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) CannotCreate(fileName, ENAMETOOLONG);
        const std::string link(target.data(), static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    CannotCreate(fileName, ELOOP);
}

// Copies the rest of the content to the descriptor; false (with errno set) when a write fails.
bool CopyTo(int fd, Stream& content) {
    std::vector<std::uint8_t> chunk(1 << 16);
    for (;;) {
        const std::size_t n = content.Read(chunk.data(), chunk.size());
        if (n == 0) return true;
        std::size_t done = 0;
        while (done < n) {
            const ssize_t written = ::write(fd, chunk.data() + done, n - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                if (written == 0) errno = EIO;
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
    }
}

void WriteDirectly(const std::string& fileName, const std::string& path, int flags, Stream& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
    if (fd < 0) CannotCreate(fileName, errno);
    const bool written = CopyTo(fd, content);
    const int error = errno;
    if (::close(fd) != 0 && written) CannotCreate(fileName, errno);
    if (!written) CannotCreate(fileName, error);
}

// The temporary file of the write in progress, for the signal handler. One replacement runs at
// a time; the mutex keeps it so.
std::mutex replacing;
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

sigset_t CleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : CleanupSignals) sigaddset(&set, signal);
    return set;
}

// Blocks the cleanup signals for its lifetime, so that the handler never sees a half-set name.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = CleanupSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

// A temporary file beside the target, removed when the process is told to stop while it exists.
class TemporaryFile {
public:
    // fd < 0 afterwards when the folder does not allow one (errno tells why).
    explicit TemporaryFile(const std::string& folder) {
        std::string pattern = folder + "/.quillon-XXXXXX";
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
    ~TemporaryFile() {
        if (fd_ < 0) return;
        if (!closed_) ::close(fd_);
        if (!kept_) ::unlink(name_.c_str());
        const SignalsHeld held;
        haveTemporary = 0;
        for (std::size_t i = 0; i < CleanupSignals.size(); ++i) {
            if (handled[i]) ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Descriptor() const { return fd_; }
    const std::string& Name() const { return name_; }
    // Closes the file; errno tells why when it fails.
    bool Close() {
        closed_ = true;
        return ::close(fd_) == 0;
    }
    // The file has been renamed to its final name and must stay.
    void Keep() {
        const SignalsHeld held;
        kept_ = true;
        haveTemporary = 0;
    }

private:
    int fd_ = -1;
    std::string name_;
    bool closed_ = false;
    bool kept_ = false;
};

// Gives the new file the permission bits and, where allowed, the owner of the one it replaces.
void CopyOwnership(int fd, const std::optional<struct stat>& existing) {
    if (!existing) {
        ::fchmod(fd, NewFileMode());
        return;
    }
    // Only a privileged process may give a file away; a group change may still be allowed.
    if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
    ::fchmod(fd, existing->st_mode & 07777);
}

}  // namespace

void ReplaceFile(const std::string& fileName, Stream& content) {
    const std::lock_guard<std::mutex> lock(replacing);
    const auto followed = StatOf(fileName, true);
    if (followed && S_ISDIR(followed->st_mode)) CannotCreate(fileName, EISDIR);
    // Devices, FIFOs and terminals cannot be replaced, and replacing /dev/stdout would be wrong.
    if (followed && !S_ISREG(followed->st_mode)) return WriteDirectly(fileName, fileName, 0, content);

    const std::string target = FollowLinks(fileName);
    TemporaryFile temporary(FolderOf(target));
    if (temporary.Descriptor() < 0) {
        // A folder that the user may not write to can still hold a file that the user may.
        return WriteDirectly(fileName, target, O_CREAT | O_TRUNC, content);
    }
    CopyOwnership(temporary.Descriptor(), followed);
    if (!CopyTo(temporary.Descriptor(), content) || !temporary.Close()) CannotCreate(fileName, errno);
    if (::rename(temporary.Name().c_str(), target.c_str()) != 0) CannotCreate(fileName, errno);
    temporary.Keep();
}

}  // namespace quillon
