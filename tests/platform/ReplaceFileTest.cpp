#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/CoreMessages.h"
#include "platform/core/Errors.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "tests/support/FileText.h"
#include "tests/support/Paths.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/WaitFor.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::ReadText;
using test::WriteText;

void Replace(const fs::path& path, const std::string& text) {
    MemoryStream content(std::vector<std::uint8_t>(text.begin(), text.end()));
    ReplaceFile(path.string(), content);
}

// Names in the folder that are not in the given list: temporary files left behind.
std::vector<std::string> Leftovers(const fs::path& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> extra;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
    }
    return extra;
}

// Runs body in a child process and returns its wait status.
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Folders a test locked must open again for their files to be removed.
        fs::permissions(dir, fs::perms::owner_all);
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all);
        }
        fs::remove_all(dir);
    }
    const fs::path dir = test::ProcessTempDir("quillon-replace");
};

TEST_F(ReplaceFileTest, NewAndExistingFilesGetTheContentAndKeepTheirMode) {
    const fs::path fresh = dir / "fresh.gif";
    // The mask as it is when the file is made, not as the process started with it.
    for (const auto& [umask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {002, 0664}, {077, 0600}}) {
        fs::remove(fresh);
        const mode_t mask = ::umask(umask);
        Replace(fresh, "new");
        ::umask(mask);
        EXPECT_EQ(ReadText(fresh), "new");
        EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(mode)) << std::oct << umask;
    }

    const fs::path existing = dir / "existing.gif";
    WriteText(existing, "old content that is longer");
    fs::permissions(existing, fs::perms(0604));
    Replace(existing, "new");
    EXPECT_EQ(ReadText(existing), "new");
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::all, fs::perms(0604));
    EXPECT_TRUE(Leftovers(dir, {"fresh.gif", "existing.gif"}).empty());
}

TEST_F(ReplaceFileTest, AnExistingFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file to another owner";
    const fs::path existing = dir / "owned.gif";
    WriteText(existing, "old");
    ASSERT_EQ(::chown(existing.c_str(), 65534, 65534), 0);
    Replace(existing, "new");
    struct stat info {};
    ASSERT_EQ(::stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(ReadText(existing), "new");
}

TEST_F(ReplaceFileTest, SymbolicLinksStayAndTheirTargetsGetTheContent) {
    fs::create_directories(dir / "real");
    WriteText(dir / "real" / "target.gif", "old");
    fs::create_symlink("real/target.gif", dir / "relative.gif");  // relative to the link's folder
    fs::create_symlink(dir / "relative.gif", dir / "chain.gif");   // a link to a link
    fs::create_symlink("real/missing.gif", dir / "dangling.gif");

    Replace(dir / "chain.gif", "through two links");
    EXPECT_TRUE(fs::is_symlink(dir / "chain.gif"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.gif"));
    EXPECT_EQ(ReadText(dir / "real" / "target.gif"), "through two links");

    Replace(dir / "dangling.gif", "made at the end of the link");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.gif"));
    EXPECT_EQ(ReadText(dir / "real" / "missing.gif"), "made at the end of the link");
    EXPECT_TRUE(Leftovers(dir / "real", {"target.gif", "missing.gif"}).empty());
}

TEST_F(ReplaceFileTest, DevicesAndFifosAreWrittenNotReplaced) {
    // A terminal stands for the devices: a file system of terminals takes no new files, so even
    // a broken writer cannot replace it.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string device = ::ptsname(terminal);
    Replace(device, "to the terminal");
    EXPECT_TRUE(fs::is_character_file(device));
    char echoed[64] = {};
    EXPECT_GT(::read(terminal, echoed, sizeof echoed - 1), 0);
    EXPECT_EQ(std::string(echoed).substr(0, 15), "to the terminal");
    ::close(terminal);

    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadText(fifo); });
    Replace(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ReplaceFileTest, RefusesAFolderAndKeepsTheOldFileWhenTheContentFails) {
    fs::create_directories(dir / "folder.gif");
    EXPECT_THROW(Replace(dir / "folder.gif", "x"), FileCreateError);
    EXPECT_TRUE(fs::is_directory(dir / "folder.gif"));

    EXPECT_THROW(Replace(dir / "no-such-folder" / "x.gif", "x"), FileCreateError);

    // A content stream that breaks halfway.
    struct BrokenStream : MemoryStream {
        std::size_t Read(void*, std::size_t) override { throw ReadError("Stream read error"); }
    };
    WriteText(dir / "kept.gif", "old");
    BrokenStream broken;
    EXPECT_THROW(ReplaceFile((dir / "kept.gif").string(), broken), ReadError);
    EXPECT_EQ(ReadText(dir / "kept.gif"), "old");
    EXPECT_TRUE(Leftovers(dir, {"folder.gif", "kept.gif"}).empty());
}

TEST_F(ReplaceFileTest, ANameAsLongAsTheFileSystemAllowsWorks) {
    const long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 4);
    const std::string name = std::string(static_cast<std::size_t>(nameMax) - 4, 'n') + ".gif";
    WriteText(dir / name, "old");
    Replace(dir / name, "new");
    EXPECT_EQ(ReadText(dir / name), "new");
    EXPECT_TRUE(Leftovers(dir, {name}).empty());
}

TEST_F(ReplaceFileTest, AFolderWithoutRoomForATemporaryFileIsWrittenInPlace) {
    // The process may write the file but not the folder: run as another user when privileged.
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    WriteText(locked / "out.gif", "old content");
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(::chown((locked / "out.gif").c_str(), 65534, 65534), 0);
        fs::permissions(dir, fs::perms(0755));
    }
    fs::permissions(locked, fs::perms(0555));
    const int status = InChild([&] {
        if (privileged && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        try {
            Replace(locked / "out.gif", "new");
            Replace(locked / "other.gif", "cannot be made");
        } catch (const FileCreateError&) {
            return 0;  // the second call must fail: the folder takes no new file
        }
        return 11;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(locked / "out.gif"), "new");
    EXPECT_TRUE(Leftovers(locked, {"out.gif"}).empty());
}

// Content whose first read runs an action: something another process does to the name while the
// new content is being written.
struct ContentWithAnEvent : MemoryStream {
    ContentWithAnEvent(const std::string& text, std::function<void()> event)
        : MemoryStream(std::vector<std::uint8_t>(text.begin(), text.end())), event_(std::move(event)) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        if (event_) std::exchange(event_, nullptr)();
        return MemoryStream::Read(buffer, count);
    }
    std::function<void()> event_;
};

struct MeanwhileCase {
    const char* name;
    std::function<void(const fs::path& dir)> event;  // done to out.gif while the content is written
    bool refused;                                    // FileMovedMeanwhile, else the content is named
    std::vector<std::pair<std::string, std::string>> files;  // what the folder holds afterwards
};

class ReplaceFileMeanwhileTest : public ReplaceFileTest, public ::testing::WithParamInterface<MeanwhileCase> {};

// Another writer's rename over the name is the ordinary race of two runs: the last one wins, as
// with a shell's redirection. A file moved away or removed meanwhile is not written over: what
// became of it was someone else's decision.
TEST_P(ReplaceFileMeanwhileTest, ANameChangedDuringTheWrite) {
    const MeanwhileCase& c = GetParam();
    WriteText(dir / "out.gif", "old");
    ContentWithAnEvent content("new", [&] { c.event(dir); });
    const std::string fileName = (dir / "out.gif").string();
    if (c.refused) {
        try {
            ReplaceFile(fileName, content);
            ADD_FAILURE() << "no error";
        } catch (const FileCreateError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create file \"" + fileName + "\". " + platmsg::FileMovedMeanwhile);
        }
    } else {
        EXPECT_NO_THROW(ReplaceFile(fileName, content));
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.emplace_back(entry.path().filename().string(), ReadText(entry.path()));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ReplaceFileMeanwhileTest,
    ::testing::Values(
        MeanwhileCase{"replaced_by_another_writer",
                      [](const fs::path& d) {
                          WriteText(d / "other.tmp", "other writer");
                          fs::rename(d / "other.tmp", d / "out.gif");
                      },
                      false, {{"out.gif", "new"}}},
        MeanwhileCase{"moved_away", [](const fs::path& d) { fs::rename(d / "out.gif", d / "moved.gif"); }, true,
                      {{"moved.gif", "old"}}},
        MeanwhileCase{"moved_away_and_the_name_taken",
                      [](const fs::path& d) {
                          fs::rename(d / "out.gif", d / "moved.gif");
                          WriteText(d / "out.gif", "someone else's");
                      },
                      true, {{"moved.gif", "old"}, {"out.gif", "someone else's"}}},
        MeanwhileCase{"removed", [](const fs::path& d) { fs::remove(d / "out.gif"); }, true, {}}),
    [](const ::testing::TestParamInfo<MeanwhileCase>& info) { return std::string(info.param.name); });

// True while the process holds a file open in folder under none of the names known there: the
// new content ("FOLDER/#INODE (deleted)" for an unnamed file, or its temporary name).
bool HoldsUnfinishedFile(pid_t pid, const fs::path& folder, const std::vector<std::string>& known) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path open = fs::read_symlink(entry.path(), error);
        if (error || open.parent_path() != folder) continue;
        if (std::find(known.begin(), known.end(), open.filename().string()) == known.end()) return true;
    }
    return false;
}

struct StopCase {
    int signal;
    bool hideProc;  // without /proc the new content is made under a temporary name
};

class ReplaceFileStopTest : public ReplaceFileTest, public ::testing::WithParamInterface<StopCase> {};

// A stop while the content is still being written leaves the old file and no other name. Without
// /proc, SIGKILL would leave the temporary name: only the signals that can be caught are tried.
TEST_P(ReplaceFileStopTest, AStopDuringTheWriteLeavesTheOldFileAndNothingElse) {
    const StopCase stop = GetParam();
    const fs::path fifo = dir / "slow-content";
    const fs::path target = dir / "out.gif";
    WriteText(target, "old");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Read and write ends at once, so that the content never ends and nothing blocks.
    const int writer = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "GIF89a", 6), 6);
    const pid_t child = ::fork();
    if (child == 0) {
        if (stop.hideProc && (!test::EnterPrivateMounts().empty() || !test::MountTmpfs("/proc", "size=4k").empty()))
            ::_exit(77);
        FileStream content(fifo.string(), FileMode::OpenRead);
        ReplaceFile(target.string(), content);
        ::_exit(0);
    }
    // The content never ends, so once the unfinished file is there it stays until the signal.
    int status = 0;
    bool ended = false;
    test::WaitFor([&] {
        ended = ended || ::waitpid(child, &status, WNOHANG) == child;
        return ended || HoldsUnfinishedFile(child, dir, {"out.gif", "slow-content"});
    });
    const bool writing = HoldsUnfinishedFile(child, dir, {"out.gif", "slow-content"});
    if (!ended) {
        ::kill(child, stop.signal);
        ::waitpid(child, &status, 0);
    }
    ::close(writer);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_TRUE(writing) << "the new content never appeared";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal);
    EXPECT_EQ(Leftovers(dir, {"out.gif", "slow-content"}), std::vector<std::string>{});
    EXPECT_EQ(ReadText(target), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, ReplaceFileStopTest,
                         ::testing::Values(StopCase{SIGINT, false}, StopCase{SIGTERM, false}, StopCase{SIGKILL, false},
                                           StopCase{SIGINT, true}, StopCase{SIGTERM, true}, StopCase{SIGHUP, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             const int signal = info.param.signal;
                             const std::string name = signal == SIGINT    ? "SIGINT"
                                                      : signal == SIGTERM ? "SIGTERM"
                                                      : signal == SIGHUP  ? "SIGHUP"
                                                                          : "SIGKILL";
                             return name + (info.param.hideProc ? "_without_proc" : "");
                         });

// Without /proc the links are followed by the C library and the file is made under a temporary
// name; the result is the same.
TEST_F(ReplaceFileTest, WithoutProcTheSameFilesResult) {
    fs::create_directories(dir / "real");
    WriteText(dir / "real" / "target.gif", "old");
    fs::permissions(dir / "real" / "target.gif", fs::perms(0640));
    fs::create_symlink("real/target.gif", dir / "link.gif");
    const int status = InChild([&] {
        if (!test::EnterPrivateMounts().empty() || !test::MountTmpfs("/proc", "size=4k").empty()) return 77;
        Replace(dir / "link.gif", "through the link");
        Replace(dir / "fresh.gif", "new file");
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.gif"));
    EXPECT_EQ(ReadText(dir / "real" / "target.gif"), "through the link");
    EXPECT_EQ(fs::status(dir / "real" / "target.gif").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(ReadText(dir / "fresh.gif"), "new file");
    EXPECT_EQ(Leftovers(dir, {"real", "link.gif", "fresh.gif"}), std::vector<std::string>{});
}

// With no descriptor left for the new content, the old file is kept: overwriting it in place
// would lose it to the next failure.
TEST_F(ReplaceFileTest, NoDescriptorLeftKeepsTheOldFile) {
    const fs::path target = dir / "out.gif";
    WriteText(target, "old");
    std::string message;
    const int status = InChild([&] {
        // Room for the target's own descriptor, and not one more. Only the soft limit drops, so that
        // it can be lifted again before the message is read: UndefinedBehaviorSanitizer's type checks
        // open a pipe the first time they meet a type, so the replacement also runs once before.
        struct rlimit original {};
        if (::getrlimit(RLIMIT_NOFILE, &original) != 0) return 10;
        Replace(target, "old");
        const int lowest = ::dup(0);
        ::close(lowest);
        struct rlimit limit = original;
        limit.rlim_cur = static_cast<rlim_t>(lowest + 1);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
        try {
            Replace(target, "new content");
        } catch (const FileCreateError& error) {
            ::setrlimit(RLIMIT_NOFILE, &original);
            return std::string(error.what()) == "Cannot create file \"" + target.string() + "\". Too many open files." ? 0 : 11;
        }
        return 12;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(Leftovers(dir, {"out.gif"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillon
