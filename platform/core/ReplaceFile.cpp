#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/SystemReason.h"
#include "platform/core/UnfinishedFile.h"

namespace quillon {

namespace {

[[noreturn]] void CannotCreate(const std::string& fileName, const std::string& reason) {
    throw FileCreateError(platmsg::CannotCreateFile(fileName, reason));
}

[[noreturn]] void CannotCreate(const std::string& fileName, int error) { CannotCreate(fileName, SystemReason(error)); }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// The names by which a process reaches the descriptors it holds. Opening them anew would lose
// what the shell set up (an appending redirection) and renaming over them would replace the
// file behind the descriptor, so they are written through the descriptor itself.
std::optional<int> HeldDescriptor(const std::string& fileName) {
    if (fileName == "/dev/stdout") return STDOUT_FILENO;
    if (fileName == "/dev/stderr") return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (fileName.rfind(prefix, 0) != 0) continue;
        const std::string digits = fileName.substr(prefix.size());
        const bool number = !digits.empty() && digits.size() <= 9 &&
                            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        return number ? std::optional<int>(std::stoi(digits)) : std::nullopt;
    }
    return std::nullopt;
}

// Copies the rest of the content to the descriptor; false (with errno set) when a write fails.
// Every write is checked: a short write is how a full disk shows.
bool WriteAll(int fd, Stream& content) {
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

// The file creation mask when the process started, for a system whose /proc does not show it.
// Reading it means setting it, and another thread could make a file meanwhile: this is read
// before main, or as the window module is loaded, before either starts a thread.
const mode_t StartingUmask = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

// The file creation mask as it is now, read without changing it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        char* end = nullptr;
        const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end != line.c_str() + 6 && mask <= 0777) return static_cast<mode_t>(mask);
    }
    return StartingUmask;
}

// The permissions a newly created file would get.
mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the open file is now; its folder is where the replacement is made. The kernel followed the
// links when it opened the file, with the protections it applies; its answer is taken rather than
// following them again. Nothing when the file is no longer where it was found: another writer
// renamed its own file over the name, or the file was moved or removed, since it was opened.
std::optional<std::string> CurrentPath(const std::string& fileName, int fd, const struct stat& opened) {
    std::string path;
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer.data(), buffer.size());
    if (length > 0 && static_cast<std::size_t>(length) < buffer.size()) {
        path.assign(buffer.data(), static_cast<std::size_t>(length));
    } else if (const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(fileName.c_str(), nullptr), &std::free);
               resolved) {
        path = resolved.get();  // no /proc: the same links, followed by the C library
    }
    // A file that lost its name still reads as "PATH (deleted)", and that name may be another file's.
    struct stat now {};
    if (path.empty() || ::stat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino)
        return std::nullopt;
    return path;
}

// Gives the new file the owner, group, ACL, extended attributes and permission bits of the one it
// replaces; false when the process may not, so that a replacement would lose some of them. The
// owner comes first, since a change of owner clears the set-id bits; the mode comes last, since
// an ACL sets the group bits to its mask and a mode sets the mask to its group bits: the old
// mode's group bits are the old mask, so both end as they were.
bool CarryOver(int fd, int oldFd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 && CopyExtendedAttributes(oldFd, fd) &&
           ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Before the new content takes the name: while it was written, another writer may have renamed
// its own file over the name (the last writer wins, as with a redirection, so that one is
// replaced as well, if the user may write it), or the file may have been moved away or removed:
// then where it went was someone else's decision, and nothing is put in its place.
void CheckStillThere(const std::string& fileName, int fd, const std::string& path) {
    // The name first: a rename that gave it another file has by then taken the old file's link,
    // whereas a link count read first could still count the name that went.
    struct stat now {}, opened {};
    const bool named = ::lstat(path.c_str(), &now) == 0;
    if (::fstat(fd, &opened) != 0) CannotCreate(fileName, errno);
    if (named && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) return;
    if (named && opened.st_nlink == 0 && S_ISREG(now.st_mode)) {
        if (const Descriptor other(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)); other.Get() < 0)
            CannotCreate(fileName, errno);
        return;
    }
    CannotCreate(fileName, platmsg::FileMovedMeanwhile);
}

// Overwrites the file through its descriptor. The whole new size is reserved first, so that a
// full disk or quota fails before a byte of the old content is lost.
void WriteInPlace(const std::string& fileName, int fd, const struct stat& old, Stream& content) {
    const std::int64_t size = content.Size() - content.Position();
    if (size > 0) {
        if (const int error = ::posix_fallocate(fd, 0, size); error != 0) {
            // A reservation that failed may have lengthened the file; the reservation's error is the one to report.
            const int ignored = ::ftruncate(fd, old.st_size);
            (void)ignored;
            CannotCreate(fileName, error);
        }
    }
    if (!WriteAll(fd, content) || ::ftruncate(fd, size) != 0) CannotCreate(fileName, errno);
}

// Replaces the regular file open as fd, found at path, by a new file with the content.
void ReplaceRegularFile(const std::string& fileName, int fd, const struct stat& old, const std::string& path,
                        Stream& content) {
    {
        UnfinishedFile replacement(FolderOf(path));
        if (replacement.Descriptor() < 0) {
            // Only a folder that takes no new file is written in place; lack of space, quota,
            // inodes or descriptors would fail the write in place just as well.
            if (errno != EACCES && errno != EPERM && errno != EROFS) CannotCreate(fileName, errno);
        } else if (CarryOver(replacement.Descriptor(), fd, old)) {
            if (!WriteAll(replacement.Descriptor(), content)) CannotCreate(fileName, errno);
            CheckStillThere(fileName, fd, path);
            if (!replacement.GiveName(path)) CannotCreate(fileName, errno);
            return;
        }
    }
    // The folder takes no new file, or a new file could not have all the old one has (another
    // user's writable file, in a sticky folder too; an attribute the process may not set): write
    // it as a shell's redirection would.
    WriteInPlace(fileName, fd, old, content);
}

// Writes the content to a new file and gives it its name.
void Complete(const std::string& fileName, UnfinishedFile& file, Stream& content, const std::string& path) {
    if (!WriteAll(file.Descriptor(), content) || !file.GiveName(path)) CannotCreate(fileName, errno);
}

// A name that leads to no file: a new file, or the target of a dangling link.
void MakeFile(const std::string& fileName, Stream& content) {
    struct stat link {};
    if (::lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        UnfinishedFile fresh(FolderOf(fileName));
        if (fresh.Descriptor() < 0 || ::fchmod(fresh.Descriptor(), NewFileMode()) != 0) CannotCreate(fileName, errno);
        return Complete(fileName, fresh, content, fileName);
    }
    // The kernel makes the link's target, so that its link protections apply, and the content
    // then replaces the empty file; a failure removes it again.
    const Descriptor made(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat info {};
    if (made.Get() < 0 || ::fstat(made.Get(), &info) != 0) CannotCreate(fileName, errno);
    const std::optional<std::string> path = CurrentPath(fileName, made.Get(), info);
    if (!path) CannotCreate(fileName, platmsg::FileMovedMeanwhile);
    try {
        ReplaceRegularFile(fileName, made.Get(), info, *path, content);
    } catch (...) {
        // Unless the name has meanwhile been given to another file.
        struct stat now {};
        if (::lstat(path->c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino)
            ::unlink(path->c_str());
        throw;
    }
}

// One look at the name: false when the file found there was replaced or removed before its place
// was known, so that the name must be looked at again.
bool ReplaceFileFound(const std::string& fileName, Stream& content) {
    // Opening for writing asks the kernel what a shell's redirection would: whether the user may
    // write the file, and whether it follows the links on the way.
    const Descriptor target(::open(fileName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (target.Get() < 0) {
        if (errno != ENOENT) CannotCreate(fileName, errno);
        MakeFile(fileName, content);
        return true;
    }
    struct stat info {};
    if (::fstat(target.Get(), &info) != 0) CannotCreate(fileName, errno);
    // Devices, FIFOs and terminals are written, never replaced; a file with other names is
    // written in place, so that every name keeps leading to the one file.
    if (!S_ISREG(info.st_mode)) {
        if (!WriteAll(target.Get(), content)) CannotCreate(fileName, errno);
        return true;
    }
    if (info.st_nlink > 1) {
        WriteInPlace(fileName, target.Get(), info, content);
        return true;
    }
    const std::optional<std::string> path = CurrentPath(fileName, target.Get(), info);
    if (!path) return false;
    ReplaceRegularFile(fileName, target.Get(), info, *path, content);
    return true;
}

// Each look that misses needs another writer to rename its file over the name in the instant
// between opening it and asking where it is; this many misses in a row mean the name never rests.
constexpr int LooksAtTheName = 100;

}  // namespace

void ReplaceFile(const std::string& fileName, Stream& content) {
    if (const std::optional<int> held = HeldDescriptor(fileName)) {
        if (::fcntl(*held, F_GETFL) < 0 || !WriteAll(*held, content)) CannotCreate(fileName, errno);
        return;
    }
    for (int look = 0; look < LooksAtTheName; ++look) {
        if (ReplaceFileFound(fileName, content)) return;
    }
    CannotCreate(fileName, platmsg::FileMovedMeanwhile);
}

}  // namespace quillon
