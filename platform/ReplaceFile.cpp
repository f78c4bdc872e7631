/*
 * Builds a file under a temporary name in the target's own folder, which keeps the final rename
 * within one file system. Until that rename the target is untouched, and each failure after the
 * temporary file is made removes it again.
 */
#include "platform/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/PlatformMessages.h"

namespace quillon {

namespace {

[[noreturn]] void CannotCreate(const std::string& fileName, int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    throw FileCreateError(platmsg::CannotCreateFile(fileName, reason + "."));
}

// The permissions a newly created file would get.
mode_t NewFileMode() {
    // The mask can be read only by setting another, so the old one is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp creates its file as 0600; a mask of 022 gives 0644 here.
    return 0666 & ~mask;
}

}  // namespace

void ReplaceFile(const std::string& fileName, const std::function<void(const std::string& tempName)>& write) {
    std::string pattern = fileName + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) CannotCreate(fileName, errno);
    ::fchmod(fd, NewFileMode());
    ::close(fd);
    const std::string tempName(name.data());
    try {
        write(tempName);
    } catch (...) {
        std::remove(tempName.c_str());
        throw;
    }
    if (std::rename(tempName.c_str(), fileName.c_str()) != 0) {
        // Saved first, since remove may overwrite errno.
        const int error = errno;
        std::remove(tempName.c_str());
        CannotCreate(fileName, error);
    }
}

}  // namespace quillon
