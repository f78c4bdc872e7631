/*
 * Checks folder listing, questions about single paths, and the finding of trash folders. The
 * listing and path tests work on a real tree of folders, files and links, which the fixture builds
 * afresh for each test and removes afterwards. Their helper gathers what ListFolder reports into a
 * map, so a whole folder is compared in one step. The trash test needs no such tree: it works on
 * path strings and one environment variable.
 */
#include "platform/shell/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/shell/TrashFolders.h"
#include "tests/support/NoFileAccessOverride.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

class FolderListing : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::ProcessTempDir("quillon-folders-test");
        // Leftovers of an interrupted run would make the symlink calls below throw, as they do not
        // replace an existing name.
        fs::remove_all(root_);
        fs::create_directories(root_ / "plain" / "inner");
        fs::create_directories(root_ / ".hidden");
        fs::create_directories(root_ / "locked" / "inside");
        std::ofstream(root_ / "file.txt") << "x";
        fs::create_directory_symlink(root_ / "plain", root_ / "link_to_plain");
        fs::create_symlink(root_ / "file.txt", root_ / "link_to_file");
        fs::create_symlink(root_ / "missing", root_ / "dangling");
        // A link may be made before its target exists, so these two can point at each other.
        fs::create_symlink(root_ / "loop_b", root_ / "loop_a");
        fs::create_symlink(root_ / "loop_a", root_ / "loop_b");
        fs::create_directory_symlink(".", root_ / "self");
        // Has to come after locked/inside is made, since an ordinary user can create nothing in a
        // folder without permissions.
        fs::permissions(root_ / "locked", fs::perms::none);
    }
    void TearDown() override {
        // An ordinary user could not empty the folder without these permissions, and remove_all
        // would fail.
        fs::permissions(root_ / "locked", fs::perms::owner_all);
        fs::remove_all(root_);
    }
    std::string Folder() const { return root_.string() + "/"; }

    fs::path root_;
};

// The map sorts by name, so the order in which the entries arrive does not matter. The result
// passed out through opened tells an empty folder from one that could not be opened.
std::map<std::string, std::uint32_t> Listing(const std::string& folder, bool* opened = nullptr) {
    std::map<std::string, std::uint32_t> entries;
    const bool ok = ListFolder(folder, [&](const FolderEntry& entry) {
        entries[entry.name] = entry.attributes;
        return true;
    });
    if (opened != nullptr) *opened = ok;
    return entries;
}

TEST_F(FolderListing, GivesEveryEntryWithItsFolderAndHiddenBits) {
    const std::map<std::string, std::uint32_t> expected{
        {".hidden", kAttrHidden | kAttrDirectory},
        {"dangling", 0},
        {"file.txt", 0},
        {"link_to_file", 0},
        {"link_to_plain", kAttrDirectory},
        {"locked", kAttrDirectory},
        {"loop_a", 0},  // a link loop leads to no folder
        {"loop_b", 0},
        {"plain", kAttrDirectory},
        {"self", kAttrDirectory},  // a link back up is a folder; only reading it lazily keeps it finite
    };
    // The whole maps must match, so an entry for "." or ".." would fail the test as well.
    EXPECT_EQ(Listing(Folder()), expected);
}

TEST_F(FolderListing, StopsWhenTheVisitorSaysSo) {
    int visits = 0;
    // The first visit returns true (1 < 2), the second false (2 < 2) and ends the listing.
    // Stopping early still counts as success.
    EXPECT_TRUE(ListFolder(Folder(), [&](const FolderEntry&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
}

TEST_F(FolderListing, AFolderThatCannotBeOpenedGivesNothing) {
    for (const std::string& path : {Folder() + "nothing/", Folder() + "file.txt", std::string()}) {
        bool opened = true;
        EXPECT_TRUE(Listing(path, &opened).empty()) << path;
        EXPECT_FALSE(opened) << path;
    }
    // A privileged process can read a folder whatever its mode, so this object must stay alive
    // while the listing runs.
    test::NoFileAccessOverride asAnyUser;
    bool opened = true;
    EXPECT_TRUE(Listing(Folder() + "locked/", &opened).empty());
    EXPECT_FALSE(opened);
}

TEST_F(FolderListing, PathQuestions) {
    fs::create_directories(root_ / "bin");
    std::ofstream(root_ / "bin" / "tool") << "#!/bin/sh\n";
    fs::permissions(root_ / "bin" / "tool", fs::perms::owner_all);
    fs::create_symlink(root_ / "bin" / "tool", root_ / "bin" / "tool_link");
    struct Case {
        std::string path;
        bool exists, executable;
    };
    // Links are followed, so tool_link counts as the tool and dangling as nothing. A folder exists
    // but is no executable file, and a trailing slash is accepted after a folder only.
    const Case cases[] = {
        {Folder() + "bin/tool", true, true},       {Folder() + "bin/tool_link", true, true},
        {Folder() + "file.txt", true, false},      {Folder() + "bin", true, false},
        {Folder() + "plain/", true, false},        {Folder() + "file.txt/", false, false},
        {Folder() + "dangling", false, false},     {Folder() + "nothing", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathExists(c.path), c.exists) << c.path;
        EXPECT_EQ(IsExecutableFile(c.path), c.executable) << c.path;
    }
}

TEST(TrashFolders, AreTheUsersAndEachMountsAndOnlyTheirInsidesLieBelow) {
    unsetenv("XDG_DATA_HOME");
    const auto folders = TrashFolders("/home/al", 1000, {"/", "/media/al/USB"});
    const std::vector<std::string> expected{"/home/al/.local/share/Trash/", "/.Trash/", "/.Trash-1000/",
                                            "/media/al/USB/.Trash/", "/media/al/USB/.Trash-1000/"};
    EXPECT_EQ(folders, expected);

    struct Case {
        const char* path;
        bool below;
    };
    // The trash folder itself is not below itself. The closing slash of each folder keeps
    // .Trash-1000 from matching .Trash-10000.
    for (const Case& c : {Case{"/home/al/.local/share/Trash/", false}, Case{"/home/al/.local/share/Trash/files/", true},
                          Case{"/media/al/USB/.Trash-1000/files/a/", true}, Case{"/media/al/USB/.Trash-10000/", false},
                          Case{"/media/al/USB/.Trashcan/x/", false}, Case{"/home/al/.Trash/x/", false}}) {
        EXPECT_EQ(LiesBelowAny(c.path, folders), c.below) << c.path;
    }

    // The variable takes the place of the whole /home/al/.local/share part, and with no mounts
    // only the user's own folder is left.
    setenv("XDG_DATA_HOME", "/data/al", 1);
    EXPECT_EQ(TrashFolders("/home/al", 7, {}), std::vector<std::string>{"/data/al/Trash/"});
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quillon
