#pragma once
// The folders a user browses from: the root, the home folder and the real mounts of the mount
// table, each with the kind of storage behind it.

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Network, CdRom, RamDisk };

struct MountEntry {
    std::string device;
    std::string mountPoint;  // as the kernel reports it, octal escapes decoded
    std::string fsType;
};

struct BrowseRoot {
    std::string path;  // always ends with "/"
    DriveType type = DriveType::Fixed;
    bool isMount = true;  // false for a home folder that is not itself a mount point
    bool operator==(const BrowseRoot&) const = default;
};

// The entries of a mount table in the text form of /proc/self/mounts ("\040" for a blank and the
// like decoded); lines with fewer than three fields are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// True for the kernel's own file systems (proc, sysfs, cgroup, devpts, ...), which hold no
// user's files.
bool IsPseudoFileSystem(std::string_view fsType);

// The kind of storage of a mount, from its file-system type and where it is mounted.
DriveType DriveTypeOf(const MountEntry& mount);

// The top level a user browses: "/", then the home folder, then every real mount sorted by path
// (pseudo file systems and the system's own mount places under /proc, /sys, /dev and /run, except
// /run/media, left out; a mount point mounted over is listed once, by its last mount).
// isFolder is asked for local mount points only, so that a bind-mounted file is left out while an
// unresponsive network server is never touched.
std::vector<BrowseRoot> BrowseRoots(const std::vector<MountEntry>& mounts, const std::string& home,
                                    bool (*isFolder)(const std::string& path));

// The same for this machine: /proc/self/mounts and the user's home folder.
std::vector<BrowseRoot> SystemBrowseRoots();

// The user's home folder with a trailing "/": $HOME, else the password database, else "/".
std::string HomeFolder();

// The mount points of this machine's mount table, each with a trailing "/".
std::vector<std::string> SystemMountPoints();

}  // namespace quillon
