/*
 * Turns the kernel's mount table into the places a user can browse. ParseMountTable splits and
 * decodes the text, then BrowseRoots goes through the entries in table order, drops pseudo and
 * system mounts and asks DriveTypeOf about the rest. Both work only on what they are passed; the
 * System functions at the end supply the real table, the home folder and the folder check. Paths
 * are compared as text, so they get their trailing slash first.
 */
#include "platform/shell/MountTable.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "platform/shell/Folders.h"

namespace quillon {
namespace {

// Matched by whole name, so a "fuse." type that is not listed here still counts as real. tmpfs is
// not listed either: outside the system's places it shows up as a RamDisk.
constexpr std::array kPseudoFileSystems = {
    "proc",     "sysfs",       "cgroup",    "cgroup2",   "devpts",    "devtmpfs",         "securityfs",
    "debugfs",  "tracefs",     "pstore",    "bpf",       "mqueue",    "hugetlbfs",        "configfs",
    "fusectl",  "binfmt_misc", "autofs",    "efivarfs",  "selinuxfs", "nsfs",             "rpc_pipefs",
    "nfsd",     "rootfs",      "overlay",   "fuse.gvfsd-fuse",  "fuse.portal", "fuse.lxcfs",
};

constexpr std::array kNetworkFileSystems = {
    "nfs",         "nfs4",        "cifs",          "smb3",           "smbfs",        "ncpfs",
    "afs",         "ceph",        "glusterfs",     "davfs",          "fuse.sshfs",   "fuse.rclone",
    "fuse.s3fs",   "fuse.davfs2", "fuse.curlftpfs", "fuse.smbnetfs", "fuse.glusterfs", "fuse.ceph-fuse",
};

bool IsOneOf(std::string_view value, const auto& names) {
    return std::find(std::begin(names), std::end(names), value) != std::end(names);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The kernel writes blanks, tabs, line breaks and backslashes in a mount field as "\ooo".
std::string DecodeMountField(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash counts as an escape only with three octal digits after it; otherwise it is
        // copied as it is. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

// Places where the system keeps its own mounts, not the user's files.
bool IsSystemMountPlace(std::string_view path) {
    // Must come before the loop, where "/run/" would match these paths too.
    if (StartsWith(path, "/run/media/")) return false;
    for (std::string_view place : {"/proc/", "/sys/", "/dev/", "/run/", "/snap/"}) {
        // The second test catches the place itself written without its slash, such as "/proc".
        if (StartsWith(path, place) || path == place.substr(0, place.size() - 1)) return true;
    }
    return false;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint, fsType;
        if (!(fields >> device >> mountPoint >> fsType)) continue;
        // Decoding has to wait until the line is split: a decoded blank inside a mount point would
        // otherwise end the field early.
        mounts.push_back({DecodeMountField(device), DecodeMountField(mountPoint), fsType});
    }
    return mounts;
}

bool IsPseudoFileSystem(std::string_view fsType) { return IsOneOf(fsType, kPseudoFileSystems); }

DriveType DriveTypeOf(const MountEntry& mount) {
    // The order decides where several tests fit: an nfs mount below /media/ is Network and an
    // iso9660 one CdRom, while a tmpfs there is Removable rather than RamDisk.
    if (IsOneOf(mount.fsType, kNetworkFileSystems)) return DriveType::Network;
    if (mount.fsType == "iso9660" || mount.fsType == "udf") return DriveType::CdRom;
    if (StartsWith(mount.mountPoint, "/media/") || StartsWith(mount.mountPoint, "/run/media/")) {
        return DriveType::Removable;
    }
    if (mount.fsType == "tmpfs" || mount.fsType == "ramfs") return DriveType::RamDisk;
    return DriveType::Fixed;
}

std::vector<BrowseRoot> BrowseRoots(const std::vector<MountEntry>& mounts, const std::string& home,
                                    bool (*isFolder)(const std::string& path)) {
    // A later mount on the same place hides the earlier one.
    std::map<std::string, DriveType> lastMountAt;
    DriveType rootType = DriveType::Fixed;
    for (const MountEntry& mount : mounts) {
        const std::string path = WithTrailingSlash(mount.mountPoint);
        if (path == "/") {
            // A pseudo entry for "/", such as rootfs, leaves the type as it was; among real ones
            // the last wins.
            if (!IsPseudoFileSystem(mount.fsType)) rootType = DriveTypeOf(mount);
            continue;
        }
        if (IsPseudoFileSystem(mount.fsType) || IsSystemMountPlace(path)) {
            // A pseudo mount also hides what was mounted there before, so the earlier entry goes.
            // With autofs first and nfs after it on the same path, nothing is erased and the nfs
            // mount is kept.
            lastMountAt.erase(path);
            continue;
        }
        lastMountAt[path] = DriveTypeOf(mount);
    }

    std::vector<BrowseRoot> roots{{"/", rootType}};
    const std::string homePath = WithTrailingSlash(home);
    if (homePath != "/") roots.push_back({homePath, DriveType::Fixed, false});
    // The map yields its paths in sorted order, which gives the roots after the home folder
    // theirs.
    for (const auto& [path, type] : lastMountAt) {
        if (path == homePath) {
            // Index 1 is the home folder here: "/" never enters the map, so a match means homePath
            // is not "/" and was added above. Updating that root keeps the folder from being
            // listed twice.
            roots[1].type = type;
            roots[1].isMount = true;
            continue;
        }
        if (type != DriveType::Network && !isFolder(path)) continue;
        roots.push_back({path, type});
    }
    return roots;
}

std::string HomeFolder() {
    // A relative or empty HOME is passed over in favour of the password database.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return WithTrailingSlash(home);
    // getpwuid's answer lives in a buffer that every thread shares.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry {};
    passwd* found = nullptr;
    // ERANGE asks for a larger buffer; doubling stops once it reaches 1 MiB, so the loop always
    // ends.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // pw_dir points into buffer, so the path is copied out before the buffer goes.
    if (found != nullptr && entry.pw_dir != nullptr) return WithTrailingSlash(entry.pw_dir);
    return "/";
}

namespace {

std::vector<MountEntry> SystemMountTable() {
    // If the file cannot be opened the text is empty and no mounts result, which still leaves "/"
    // and the home folder as roots.
    std::ifstream file("/proc/self/mounts");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ParseMountTable(text);
}

bool IsLocalFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<BrowseRoot> SystemBrowseRoots() { return BrowseRoots(SystemMountTable(), HomeFolder(), IsLocalFolder); }

std::vector<std::string> SystemMountPoints() {
    std::vector<std::string> points;
    // Nothing is filtered here: pseudo mounts and repeated mount points stay, in table order.
    for (const MountEntry& mount : SystemMountTable()) points.push_back(WithTrailingSlash(mount.mountPoint));
    return points;
}

}  // namespace quillon
