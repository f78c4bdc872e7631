#pragma once
// Reading folders: their entries with the attribute bits the folder tree filters on, and the
// few questions asked about a single path.

#include <cstdint>
#include <functional>
#include <string>

namespace quillon {

// Attribute bits of a folder entry. A leading "." makes an entry hidden; this platform has no
// system or archive bits, so those two are never set by ListFolder.
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrSystem = 0x4;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;

struct FolderEntry {
    std::string name;
    std::uint32_t attributes = 0;
};

// Calls visit for every entry of the folder except "." and ".." until it returns false. A symbolic
// link counts as a folder when it leads to one (a dangling or looping link does not). Returns false
// when the folder cannot be opened (missing, not a folder, not readable); entries are not sorted.
bool ListFolder(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit);

// True when something is at the path (a link is followed; a trailing "/" asks for a folder).
bool PathExists(const std::string& path);
// True when the path is a regular file (a link is followed) that this user may execute.
bool IsExecutableFile(const std::string& path);

// The path with a "/" added unless it already ends with one.
std::string WithTrailingSlash(std::string path);

// The process's current folder as the system reports it (no trailing "/" unless it is "/"), or
// "/" when it cannot be found.
std::string CurrentFolder();

}  // namespace quillon
