/*
 * Checks the way from the text of a mount table to the list of places offered for browsing.
 * DriveTypeOf is tested alone on hand-made entries. The other tests give text to ParseMountTable,
 * and all but the escape test pass the result on to BrowseRoots, together with a home folder and a
 * function that says whether a path is a folder. Mounts and folder answers thus come from the test
 * itself.
 */
#include "platform/shell/MountTable.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct DriveTypeCase {
    const char* name;
    // Filled in the order device, mount point, file system type.
    MountEntry mount;
    DriveType type;
};

class DriveTypes : public testing::TestWithParam<DriveTypeCase> {};

TEST_P(DriveTypes, ComeFromTheFileSystemAndThePlace) { EXPECT_EQ(DriveTypeOf(GetParam().mount), GetParam().type); }

// The file system type is decisive where it is telling, and the place counts only for the rest:
// iso9660 under /media is still a CdRom, while ext4 is Removable under /run/media and Fixed at
// /data. A fuse prefix alone settles nothing, as fuse.sshfs is Network but fuse.ntfs-3g is Fixed.
INSTANTIATE_TEST_SUITE_P(
    Mounts, DriveTypes,
    testing::Values(DriveTypeCase{"nfs", {"srv:/x", "/mnt/x", "nfs"}, DriveType::Network},
                    DriveTypeCase{"nfs4", {"srv:/x", "/mnt/x", "nfs4"}, DriveType::Network},
                    DriveTypeCase{"cifs", {"//nas/s", "/mnt/s", "cifs"}, DriveType::Network},
                    DriveTypeCase{"smb3", {"//nas/s", "/mnt/s", "smb3"}, DriveType::Network},
                    DriveTypeCase{"sshfs", {"u@h:/", "/home/u/h", "fuse.sshfs"}, DriveType::Network},
                    // Network wins over the removable place.
                    DriveTypeCase{"sshfs_under_media", {"u@h:/", "/media/u/h", "fuse.sshfs"}, DriveType::Network},
                    DriveTypeCase{"iso9660", {"/dev/sr0", "/media/u/DISC", "iso9660"}, DriveType::CdRom},
                    DriveTypeCase{"udf", {"/dev/sr0", "/mnt/dvd", "udf"}, DriveType::CdRom},
                    DriveTypeCase{"vfat_under_media", {"/dev/sdb1", "/media/u/STICK", "vfat"}, DriveType::Removable},
                    DriveTypeCase{"ext4_under_run_media", {"/dev/sdc1", "/run/media/u/C", "ext4"}, DriveType::Removable},
                    DriveTypeCase{"tmpfs", {"tmpfs", "/tmp", "tmpfs"}, DriveType::RamDisk},
                    DriveTypeCase{"ramfs", {"ramfs", "/mnt/r", "ramfs"}, DriveType::RamDisk},
                    DriveTypeCase{"ext4", {"/dev/sda1", "/data", "ext4"}, DriveType::Fixed},
                    DriveTypeCase{"local_fuse", {"/dev/sdb1", "/mnt/ntfs", "fuse.ntfs-3g"}, DriveType::Fixed},
                    // "/mediaX" is not under /media.
                    DriveTypeCase{"media_lookalike", {"/dev/sdb1", "/mediaX/a", "vfat"}, DriveType::Fixed}),
    [](const auto& info) { return std::string(info.param.name); });

// A mount table as /proc/self/mounts writes it, with the kernel's pseudo file systems, system
// mount places, a blank written as \040, a mount point mounted over and a bind-mounted file.
constexpr const char* kSampleMounts =
    "proc /proc proc rw,nosuid 0 0\n"
    "sysfs /sys sysfs rw 0 0\n"
    "/dev/sda2 / ext4 rw,relatime 0 0\n"
    "devtmpfs /dev devtmpfs rw 0 0\n"
    "devpts /dev/pts devpts rw 0 0\n"
    "tmpfs /dev/shm tmpfs rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
    "/dev/sda3 /home ext4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "srv:/export /mnt/nfs nfs4 rw 0 0\n"
    "//nas/share /mnt/smb\\040share cifs rw 0 0\n"
    "alice@host:/ /home/alice/remote fuse.sshfs rw 0 0\n"
    "/dev/sr0 /media/alice/DVD iso9660 ro 0 0\n"
    "/dev/sdb1 /media/alice/USB\\040Stick vfat rw 0 0\n"
    "/dev/sdc1 /run/media/alice/Card exfat rw 0 0\n"
    "/dev/sdd1 /mnt/old ext4 rw 0 0\n"
    "tmpfs /mnt/old tmpfs rw 0 0\n"
    "/dev/sda2 /etc/hostname ext4 rw 0 0\n"
    "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
    "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n"
    "short line\n"
    "\n";

// Paths arrive here with a trailing slash, so the comparison needs one too; without it the bound
// file would pass as a folder and turn up among the roots.
bool EveryPathButTheBoundFileIsAFolder(const std::string& path) { return path != "/etc/hostname/"; }
bool NoPathIsAFolder(const std::string&) { return false; }

TEST(MountTable, TheTopLevelIsTheRootTheHomeAndTheRealMounts) {
    // Vectors compare element by element, so the order counts: the root, the home, then the mounts
    // sorted by path, whatever their order in the table. The mounts at or below /proc, /sys and
    // /dev are left out, as are /run itself, those under /run/user, the bound file and the two
    // lines too short to be entries.
    const std::vector<BrowseRoot> expected{
        {"/", DriveType::Fixed},
        {"/home/alice/", DriveType::Fixed, false},
        {"/home/", DriveType::Fixed},
        {"/home/alice/remote/", DriveType::Network},
        {"/media/alice/DVD/", DriveType::CdRom},
        {"/media/alice/USB Stick/", DriveType::Removable},
        {"/mnt/nfs/", DriveType::Network},
        {"/mnt/old/", DriveType::RamDisk},  // the later mount hides the earlier one
        {"/mnt/smb share/", DriveType::Network},
        {"/run/media/alice/Card/", DriveType::Removable},
        {"/tmp/", DriveType::RamDisk},
    };
    EXPECT_EQ(BrowseRoots(ParseMountTable(kSampleMounts), "/home/alice", EveryPathButTheBoundFileIsAFolder), expected);
}

// The function refuses every path, yet the network mounts stay listed, so their place cannot hang
// on its answer. Local mounts such as /home/ and /tmp/ drop out, while the root and the home stay
// although they are refused too.
TEST(MountTable, NetworkMountsAreNeverTouchedWhileLocalOnesMustBeFolders) {
    const std::vector<BrowseRoot> expected{
        {"/", DriveType::Fixed},
        {"/home/alice/", DriveType::Fixed, false},
        {"/home/alice/remote/", DriveType::Network},
        {"/mnt/nfs/", DriveType::Network},
        {"/mnt/smb share/", DriveType::Network},
    };
    // The home has a trailing slash here and none in the test above; both must come out as
    // /home/alice/.
    EXPECT_EQ(BrowseRoots(ParseMountTable(kSampleMounts), "/home/alice/", NoPathIsAFolder), expected);
}

TEST(MountTable, AHomeThatIsAMountIsListedOnceWithTheMountsType) {
    const auto mounts = ParseMountTable("overlay / overlay rw 0 0\nsrv:/home/bob /home/bob nfs rw 0 0\n");
    // The mount's entry replaces the home's own: it takes the place after the root, has the type
    // Network and leaves out the false that marks a plain home. An overlay root counts as Fixed.
    const std::vector<BrowseRoot> expected{{"/", DriveType::Fixed}, {"/home/bob/", DriveType::Network}};
    EXPECT_EQ(BrowseRoots(mounts, "/home/bob", EveryPathButTheBoundFileIsAFolder), expected);
}

TEST(MountTable, DecodesTheKernelsOctalEscapes) {
    // Each doubled backslash is a single one in the text parsed. An escape is a backslash and
    // three octal digits: \040 is 4 * 8 = 32, a blank; \011 is 9, a tab; \134 is 64 + 24 + 4 = 92,
    // a backslash.
    const auto mounts = ParseMountTable("a\\134b /mnt/tab\\011here\\040and\\134back\\04 ext4 rw 0 0\n");
    // Stops the test here if the line was not taken, since the checks below index the first entry.
    ASSERT_EQ(mounts.size(), 1u);
    // The device is decoded as well, not just the mount point.
    EXPECT_EQ(mounts[0].device, "a\\b");
    // An incomplete escape at the end stays as written.
    EXPECT_EQ(mounts[0].mountPoint, "/mnt/tab\there and\\back\\04");
    EXPECT_EQ(mounts[0].fsType, "ext4");
}

}  // namespace
}  // namespace quillon
