// What replacing an existing output file keeps of it: its other hard links, its POSIX ACL, its
// extended attributes and its mode. The reference is a shell's redirection (`cat NEW > a.gif`),
// which writes into the same inode and so keeps all of it; the program is run on an identical
// folder and must leave the same names, link counts, modes, ACLs, attributes and contents. The
// inode itself is the one planned difference: a file that can be replaced whole gets a new one.

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr uid_t OtherUser = 65534;
const std::string OldContent = "old content of a.gif";
const std::string Getfacl = "/usr/bin/getfacl";
const std::string Setfacl = "/usr/bin/setfacl";

fs::path SuiteDir() { return test::ProcessTempDir("quillon-metadata"); }

void WriteOld(const fs::path& file, fs::perms mode) {
    std::ofstream(file, std::ios::binary) << OldContent;
    fs::permissions(file, mode);
}

// Runs an ACL tool on the names in folder; empty on success, else what it said.
std::string Acl(const std::string& tool, const std::vector<std::string>& arguments, const fs::path& folder) {
    const fs::path scratch = SuiteDir() / "acl-scratch";
    fs::create_directories(scratch);
    const test::ProgramRun run = test::RunProgram(tool, arguments, scratch, {.folder = folder});
    return run.exitCode == 0 ? "" : tool + " failed: " + run.err;
}

// Each case sets up a folder with a.gif (and what goes with it); it returns why the case cannot
// run on this machine, else an empty text. It runs once for the shell and once for the program.
struct MetadataCase {
    const char* name;
    std::function<std::string(const fs::path& folder)> prepare;
    bool asOtherUser;   // both writers run as OtherUser (needs root)
    const char* inode;  // "same": written in place; "new": replaced by a complete new file
};

const MetadataCase Cases[] = {
    {"plain_file",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0640));
         return std::string();
     },
     false, "new"},
    {"hard_link",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0644));
         fs::create_hard_link(f / "a.gif", f / "b.gif");
         return std::string();
     },
     false, "same"},
    // A named entry brings a mask; the group bits of the mode are that mask, not the group's entry.
    {"acl_with_a_named_entry_and_mask",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0644));
         return Acl(Setfacl, {"-m", "u:nobody:rw", "a.gif"}, f);
     },
     false, "new"},
    {"user_attribute",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0644));
         if (::setxattr((f / "a.gif").c_str(), "user.quillon.note", "kept", 4, 0) != 0)
             return std::string("no user attributes here: ") + std::generic_category().message(errno);
         return std::string();
     },
     false, "new"},
    // A file made in this folder gets an ACL from the folder's default one; the old file has none.
    {"folder_with_a_default_acl_and_a_file_without",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0644));
         return Acl(Setfacl, {"-d", "-m", "u:nobody:rwx", "."}, f);
     },
     false, "new"},
    // Only a privileged process may set a security attribute that no security module handles: the
    // runner cannot copy it to a new file, so it writes the old one in place.
    {"attribute_the_runner_may_not_set",
     [](const fs::path& f) {
         WriteOld(f / "a.gif", fs::perms(0644));
         if (::lchown(f.c_str(), OtherUser, OtherUser) != 0 || ::lchown((f / "a.gif").c_str(), OtherUser, OtherUser) != 0)
             return std::string("cannot give the files away: ") + std::generic_category().message(errno);
         if (::setxattr((f / "a.gif").c_str(), "security.quillon-test", "kept", 4, 0) != 0)
             return std::string("no security attributes here: ") + std::generic_category().message(errno);
         return std::string();
     },
     true, "same"},
};

std::string Printable(const std::string& bytes) {
    std::string text;
    for (const unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    return text;
}

std::string AttributesOf(const fs::path& file) {
    std::vector<char> names(static_cast<std::size_t>(std::max<ssize_t>(::llistxattr(file.c_str(), nullptr, 0), 0)));
    const ssize_t length = names.empty() ? 0 : ::llistxattr(file.c_str(), names.data(), names.size());
    std::vector<std::string> entries;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        const char* name = names.data() + at;
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(::lgetxattr(file.c_str(), name, nullptr, 0), 0)), '\0');
        if (!value.empty()) value.resize(static_cast<std::size_t>(std::max<ssize_t>(::lgetxattr(file.c_str(), name, value.data(), value.size()), 0)));
        entries.push_back(std::string(name) + "=" + Printable(value));
    }
    std::sort(entries.begin(), entries.end());
    std::string joined;
    for (const std::string& entry : entries) joined += (joined.empty() ? "" : ",") + entry;
    return joined;
}

std::string AclOf(const fs::path& folder, const std::string& name) {
    const fs::path scratch = SuiteDir() / "acl-scratch";
    fs::create_directories(scratch);
    const test::ProgramRun run = test::RunProgram(Getfacl, {"-c", "--", name}, scratch, {.folder = folder});
    std::string joined;
    std::size_t at = 0;
    for (std::size_t end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
        if (end > at) joined += (joined.empty() ? "" : ",") + run.out.substr(at, end - at);
    }
    return joined;
}

// One line a name: links, mode, content, ACL and attributes.
std::string Describe(const fs::path& folder, const std::string& newImage) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        struct stat info {};
        ::lstat((folder / name).c_str(), &info);
        const std::string bytes = test::ReadWholeFile(folder / name);
        const std::string content = bytes == OldContent ? "old" : bytes == newImage ? "new" : std::to_string(bytes.size()) + " other bytes";
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        text += name + " links=" + std::to_string(info.st_nlink) + " mode=" + mode + " content=" + content +
                " owner=" + std::to_string(info.st_uid) + " acl=[" + AclOf(folder, name) + "] attributes=[" +
                AttributesOf(folder / name) + "]\n";
    }
    return text;
}

class OutputFileMetadataTest : public ::testing::TestWithParam<MetadataCase> {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(SuiteDir());
        fs::create_directories(SuiteDir());
        fs::permissions(SuiteDir(), fs::perms(0755));  // the other user runs the program in here
        // The build folder may be closed to other users; this copy is open to them.
        fs::copy_file(test::BinaryDir() + "/quillon", Program());
        fs::permissions(Program(), fs::perms(0755));
        fs::create_directories(SuiteDir() / "scratch");
        const test::ProgramRun made = test::RunProgram(Program().string(), {"text=Hi", "outp=" + NewImage().string()},
                                                       SuiteDir() / "scratch");
        ASSERT_EQ(made.exitCode, 0) << made.err;
        fs::permissions(NewImage(), fs::perms(0644));
    }
    static void TearDownTestSuite() { fs::remove_all(SuiteDir()); }
    static fs::path Program() { return SuiteDir() / "quillon"; }
    static fs::path NewImage() { return SuiteDir() / "new.gif"; }
};

TEST_P(OutputFileMetadataTest, KeepsWhatAShellRedirectionKeeps) {
    const MetadataCase& c = GetParam();
    if (c.asOtherUser && ::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    if (!fs::exists(Getfacl) || !fs::exists(Setfacl)) GTEST_SKIP() << "getfacl and setfacl (Debian's acl) are not installed";
    const std::string newImage = test::ReadWholeFile(NewImage());
    ASSERT_FALSE(newImage.empty());
    const fs::path caseDir = SuiteDir() / c.name, byShell = caseDir / "shell", byProgram = caseDir / "program",
                   scratch = caseDir / "scratch";
    for (const fs::path& folder : {byShell, byProgram, scratch}) fs::create_directories(folder);
    fs::permissions(caseDir, fs::perms(0755));
    for (const fs::path& folder : {byShell, byProgram}) {
        if (const std::string why = c.prepare(folder); !why.empty()) GTEST_SKIP() << why;
    }
    struct stat before {};
    ASSERT_EQ(::stat((byProgram / "a.gif").c_str(), &before), 0);
    test::ProgramOptions options;
    if (c.asOtherUser) options.user = OtherUser;

    options.folder = byShell;
    const test::ProgramRun shell =
        test::RunProgram("/bin/sh", {"-c", "cat \"$1\" > a.gif", "sh", NewImage().string()}, scratch, options);
    ASSERT_EQ(shell.exitCode, 0) << shell.err;
    options.folder = byProgram;
    const test::ProgramRun program = test::RunProgram(Program().string(), {"text=Hi", "outp=a.gif"}, scratch, options);
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_EQ(program.err, "");

    const std::string expected = Describe(byShell, newImage);
    EXPECT_NE(expected.find("a.gif links="), std::string::npos);
    EXPECT_NE(expected.find("content=new"), std::string::npos) << "the shell did not write the new image:\n" << expected;
    EXPECT_EQ(Describe(byProgram, newImage), expected);
    struct stat after {};
    ASSERT_EQ(::stat((byProgram / "a.gif").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino ? "same" : "new", std::string(c.inode));
}

void PrintTo(const MetadataCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, OutputFileMetadataTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
