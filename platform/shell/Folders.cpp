/*
 * Answers questions about folders and paths with direct POSIX calls. ListFolder walks a directory
 * stream and hands each entry to the visitor as it is read, asking IsFolderEntry for the folder
 * bit. The checks on a single path rest on stat, and nothing is remembered between calls.
 */
#include "platform/shell/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace quillon {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool IsFolderEntry(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // Only a link, or an entry whose type the file system left unknown, costs an fstatat; its
    // flags of 0 make it follow links.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool ListFolder(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) return false;
    const int folderFd = dirfd(dir.get());
    // Reused for the whole walk, so a visitor that wants to keep an entry must copy it.
    FolderEntry found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        found.name = name;
        found.attributes = (name.front() == '.' ? kAttrHidden : 0) | (IsFolderEntry(folderFd, *entry) ? kAttrDirectory : 0);
        if (!visit(found)) break;
    }
    return true;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the path did not fit, so the buffer doubles (4096, 8192, ...); any other
        // error gives up.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace quillon
