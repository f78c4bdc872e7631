// What becomes of the output file and its folder when writing it fails or goes somewhere
// special: the exit code, the line on stderr, the old file's content, owner and inode, and the
// folder's names afterwards. Full and inode-less file systems are small tmpfs mounts in a private
// mount namespace (a user namespace too when not run as root); cases that need a second user run
// the program as uid 65534 and need root.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/RunQuillon.h"
#include "tests/support/ChildReport.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr uid_t OtherUser = 65534;
const std::string OldContent = "old content";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Fills the file system that holds folder: its blocks, or its inodes.
void FillBlocks(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void FillInodes(const fs::path& folder) {
    fs::create_directory(folder / "fill");
    for (int i = 0;; ++i) {
        const int fd = ::open((folder / "fill" / std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return;
        ::close(fd);
    }
}

void Own(const fs::path& path, uid_t uid) {
    if (::lchown(path.c_str(), uid, uid) != 0) throw std::runtime_error("cannot give " + path.string() + " away");
}

bool ProtectedSymlinks() { return ReadFile("/proc/sys/fs/protected_symlinks").rfind('1', 0) == 0; }

std::string CannotCreate(const std::string& path, const std::string& reason) {
    return "quillon: Cannot create file \"" + path + "\". " + reason + " (EFCreateError)\n";
}

// What one case sets up in its folder before the program runs.
struct Prepared {
    std::vector<std::string> options{"text=Hello"};  // before outp=
    std::string outp;         // the outp= value
    fs::path watched;         // the file whose state is reported
    fs::path stdoutAppend;    // standard output opened for appending to this file (else /dev/null)
    fs::path fd3Append;       // descriptor 3 opened for appending to this file (else closed)
    bool asOtherUser = false; // run the program as OtherUser
    bool traced = false;      // stopped at its start for this process to trace (ptrace)
    fs::path program;         // the program to run; empty: the build's
};

struct Case {
    const char* name;
    const char* tmpfsOptions;  // a tmpfs with these options at the folder; nullptr: a plain folder
    bool needsRoot;            // sets up files of another owner
    std::function<Prepared(const fs::path& folder)> prepare;
    int exitCode;
    std::function<std::string(const std::string& outp)> stderrText;
    // The folder's names, then the watched file: old, gif (the expected image), old+gif (the
    // image appended), its owner (runner: the user the program ran as) and whether its inode is
    // the same.
    std::string state;
};

std::string NoError(const std::string&) { return ""; }

std::function<std::string(const std::string&)> Refused(const std::string& reason) {
    return [reason](const std::string& outp) { return CannotCreate(outp, reason); };
}

Prepared OldFile(const fs::path& folder) {
    WriteFile(folder / "keep.gif", OldContent);
    Prepared s;
    s.outp = (folder / "keep.gif").string();
    s.watched = folder / "keep.gif";
    return s;
}

const Case Cases[] = {
    {"full_file_system", "size=64k", false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         FillBlocks(f);
         return s;
     },
     1, Refused("No space left on device"), "filler keep.gif | old runner same"},
    {"no_inodes_left", "nr_inodes=8", false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         FillInodes(f);
         return s;
     },
     1, Refused("No space left on device"), "fill keep.gif | old runner same"},
    {"full_file_system_and_a_folder_that_takes_no_new_file", "size=64k", true,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         s.options = {"text=" + std::string(60, 'W'), "size=36"};  // some 15 KB: more than the old file's block
         Own(s.watched, OtherUser);
         FillBlocks(f);
         fs::permissions(f, fs::perms(0755));
         s.asOtherUser = true;
         return s;
     },
     1, Refused("No space left on device"), "filler keep.gif | old runner same"},
    {"folder_that_takes_no_new_file", nullptr, true,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         Own(s.watched, OtherUser);
         fs::permissions(f, fs::perms(0755));
         s.asOtherUser = true;
         return s;
     },
     0, NoError, "keep.gif | gif runner same"},
    {"read_only_file", nullptr, false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         fs::permissions(s.watched, fs::perms(0444));
         if (::geteuid() == 0) {
             Own(f, OtherUser);
             Own(s.watched, OtherUser);
             s.asOtherUser = true;
         }
         return s;
     },
     1, Refused("Permission denied"), "keep.gif | old runner same"},
    {"another_users_file", nullptr, true,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         fs::permissions(f, fs::perms(0777));  // the runner could make a new file beside it
         s.asOtherUser = true;
         return s;
     },
     1, Refused("Permission denied"), "keep.gif | old other same"},
    {"another_users_writable_file_in_a_sticky_folder", nullptr, true,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         fs::permissions(s.watched, fs::perms(0666));
         fs::permissions(f, fs::perms(01777));
         s.asOtherUser = true;
         return s;
     },
     0, NoError, "keep.gif | gif other same"},
    // Another user's link in a sticky folder, followed by root: the kernel refuses it where
    // fs.protected_symlinks is on, and the program must not get around that.
    {"another_users_link_in_a_sticky_folder", nullptr, true,
     [](const fs::path& f) {
         fs::create_directory(f / "real");
         WriteFile(f / "real" / "keep.gif", OldContent);
         fs::permissions(f, fs::perms(01777));
         fs::create_symlink(f / "real" / "keep.gif", f / "link.gif");
         Own(f / "link.gif", OtherUser);
         Prepared s;
         s.outp = (f / "link.gif").string();
         s.watched = f / "real" / "keep.gif";
         return s;
     },
     ProtectedSymlinks() ? 1 : 0, ProtectedSymlinks() ? Refused("Permission denied") : NoError,
     ProtectedSymlinks() ? "link.gif real | old runner same" : "link.gif real | gif runner new"},
    // A mount that refuses to follow links: the kernel says so, and the program must not follow
    // the link by reading it instead.
    {"link_on_a_mount_that_follows_no_links", "size=64k", false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         fs::create_symlink("keep.gif", f / "link.gif");
         if (::mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_NOSYMFOLLOW, nullptr) != 0)
             throw std::runtime_error(test::Failed("remount nosymfollow"));
         s.outp = (f / "link.gif").string();
         return s;
     },
     1, Refused("Too many levels of symbolic links"), "keep.gif link.gif | old runner same"},
    {"dev_stdout_appending", nullptr, false,
     [](const fs::path& f) {
         WriteFile(f / "log.txt", OldContent);
         Prepared s;
         s.outp = "/dev/stdout";
         s.watched = s.stdoutAppend = f / "log.txt";
         return s;
     },
     0, NoError, "log.txt | old+gif runner same"},
    {"dev_fd_3", nullptr, false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         s.outp = "/dev/fd/3";
         s.fd3Append = s.watched;
         return s;
     },
     0, NoError, "keep.gif | old+gif runner same"},
    {"proc_self_fd_3", nullptr, false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         s.outp = "/proc/self/fd/3";
         s.fd3Append = s.watched;
         return s;
     },
     0, NoError, "keep.gif | old+gif runner same"},
    {"dev_fd_not_open", nullptr, false,
     [](const fs::path& f) {
         Prepared s = OldFile(f);
         s.outp = "/dev/fd/7";
         return s;
     },
     1, Refused("Bad file descriptor"), "keep.gif | old runner same"},
};

std::string Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

std::string Describe(const fs::path& folder, const fs::path& watched, ino_t inode, uid_t runner, const std::string& gif) {
    const std::string bytes = ReadFile(watched);
    std::string content = "other:" + std::to_string(bytes.size()) + " bytes";
    if (bytes == OldContent) content = "old";
    else if (bytes == gif) content = "gif";
    else if (bytes == OldContent + gif) content = "old+gif";
    struct stat info {};
    ::stat(watched.c_str(), &info);
    const std::string owner = info.st_uid == runner ? "runner" : "other";
    return Names(folder) + " | " + content + " " + owner + " " + (info.st_ino == inode ? "same" : "new");
}

// Starts the program on its own, its stderr going to errFile.
pid_t StartProgram(const Prepared& setup, const std::vector<std::string>& arguments, const fs::path& errFile) {
    const std::string program = setup.program.empty() ? test::BinaryDir() + "/quillon" : setup.program.string();
    const pid_t child = ::fork();
    if (child == 0) {
        const auto place = [](int fd, int at) {
            if (fd < 0 || ::dup2(fd, at) < 0) ::_exit(126);
            if (fd != at) ::close(fd);
        };
        place(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        place(setup.stdoutAppend.empty() ? ::open("/dev/null", O_WRONLY) : ::open(setup.stdoutAppend.c_str(), O_WRONLY | O_APPEND),
              STDOUT_FILENO);
        place(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        if (!setup.fd3Append.empty()) place(::open(setup.fd3Append.c_str(), O_WRONLY | O_APPEND), 3);
        if (setup.asOtherUser && (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0))
            ::_exit(125);
        if (setup.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(124);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// Runs the program to its end; returns its exit code.
int RunProgram(const Prepared& setup, const std::vector<std::string>& arguments, const fs::path& errFile) {
    int status = 0;
    ::waitpid(StartProgram(setup, arguments, errFile), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Observed {
    std::string skipped;  // why the case could not run, else empty
    int exitCode = -1;  // the rest only when it ran
    std::string outp;
    std::string state;
    std::string err;
};

// Runs a case in a child process, which owns any mount it makes; the mount and what is on it
// go when the child ends, so it reports what it saw through a pipe.
Observed RunCase(const Case& c, const fs::path& dir, const std::string& gif) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    const std::string text = test::ReportFromChild([&]() -> std::string {
        if (c.tmpfsOptions) {
            if (std::string why = test::EnterPrivateMounts(); !why.empty()) return "skip:" + why;
            if (std::string why = test::MountTmpfs(folder.string(), c.tmpfsOptions); !why.empty()) return "skip:" + why;
        }
        Prepared setup = c.prepare(folder);
        if (setup.asOtherUser) {
            // The build folder may be closed to other users; this folder is open to them.
            setup.program = dir / "quillon";
            fs::copy_file(test::BinaryDir() + "/quillon", setup.program, fs::copy_options::overwrite_existing);
            fs::permissions(setup.program, fs::perms(0755));
        }
        struct stat before {};
        ::stat(setup.watched.c_str(), &before);
        const fs::path errFile = dir / "stderr";
        std::vector<std::string> arguments = setup.options;
        arguments.push_back("outp=" + setup.outp);
        const int code = RunProgram(setup, arguments, errFile);
        const uid_t runner = setup.asOtherUser ? OtherUser : ::geteuid();
        return std::to_string(code) + "\n" + setup.outp + "\n" +
               Describe(folder, setup.watched, before.st_ino, runner, gif) + "\n" + ReadFile(errFile);
    });
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
    if (text.rfind("skip:", 0) == 0) return {text.substr(5), -1, "", "", ""};
    if (text.rfind("fail:", 0) == 0) return {"", -1, "", "", "set-up failed: " + text.substr(5)};
    std::vector<std::string> lines;  // exit code, outp, state, then stderr
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return {"", -1, "", "", "no report from the case: " + text};
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return {"", std::stoi(lines[0]), lines[1], lines[2], text.substr(at)};
}

class OutputFileTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        fs::create_directories(Dir());
        fs::permissions(Dir(), fs::perms(0755));  // the other user runs the program in here
        // The image every successful case must write, made the ordinary way.
        const fs::path reference = Dir() / "reference.gif";
        const test::Outcome made = test::RunQuillon({"text=Hello", "outp=" + reference.string()}, Dir());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        Gif() = ReadFile(reference);
        fs::remove(reference);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir()); }
    static fs::path Dir() { return test::ProcessTempDir("quillon-output"); }
    static std::string& Gif() {
        static std::string gif;
        return gif;
    }
};

TEST_P(OutputFileTest, ExitCodeMessageAndWhatIsLeft) {
    const Case& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    ASSERT_FALSE(Gif().empty());
    const Observed seen = RunCase(c, Dir(), Gif());
    if (!seen.skipped.empty()) GTEST_SKIP() << "no private mount of a small file system here: " << seen.skipped;
    EXPECT_EQ(seen.exitCode, c.exitCode);
    EXPECT_EQ(seen.state, c.state);
    EXPECT_EQ(seen.err, c.stderrText(seen.outp));
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, OutputFileTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// True while the process holds the new image open in folder and the image has no name yet: its
// link count, read through the descriptor's /proc entry, is 0. The entry's own text is no guide:
// it reads "FOLDER/#INODE (deleted)" from the open until the descriptor closes, even after the
// image has been linked under a temporary name and renamed over the old file, and a kill between
// those two steps leaves the temporary name. The old file (oldInode) may be held open too, and
// has no name either once the image has replaced it.
bool WritingUnnamedInto(pid_t pid, const fs::path& folder, ino_t oldInode) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path open = fs::read_symlink(entry.path(), error);
        if (error || open.parent_path() != folder) continue;
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0 &&
            info.st_ino != oldInode)
            return true;
    }
    return false;
}

// The program under ptrace, stopped at every entry to and exit from a system call, so that the
// test picks the instant of a kill by what it sees at a stop rather than by the clock. A stopped
// program does nothing until it is let go, however busy the machine.
class TracedRun {
public:
    TracedRun(const Prepared& setup, const std::vector<std::string>& arguments, const fs::path& errFile) {
        Prepared traced = setup;
        traced.traced = true;
        pid_ = StartProgram(traced, arguments, errFile);
        // The first stop is the exec; a child that could not be traced has exited instead.
        if (::waitpid(pid_, &status_, 0) != pid_ || !WIFSTOPPED(status_)) {
            pid_ = -1;
            return;
        }
        ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    }
    ~TracedRun() {
        if (pid_ > 0) Kill();
    }
    TracedRun(const TracedRun&) = delete;
    TracedRun& operator=(const TracedRun&) = delete;

    bool Traced() const { return pid_ > 0 || ended_; }
    pid_t Pid() const { return pid_; }
    // Lets the program run to its next system call stop; false once it has ended. Signals it
    // gets on the way are passed on to it.
    bool Step() {
        int pass = 0;
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))) != 0 ||
                ::waitpid(pid_, &status_, 0) != pid_ || !WIFSTOPPED(status_)) {
                pid_ = -1;
                ended_ = true;
                return false;
            }
            if (WSTOPSIG(status_) == (SIGTRAP | 0x80)) return true;
            pass = WSTOPSIG(status_);
        }
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ended_ = true;
    }
    // Lets the program go on untraced to its end.
    void Finish() {
        ::ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ended_ = true;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// SIGKILL at system calls spread over a run: whenever it strikes, the folder holds the old file or
// the new one, whole, and nothing else. Half the kills fall while the image is being written and
// has no name; the others anywhere in the run where the folder holds no temporary name. (A kill in
// the instant between linking the image under a temporary name and renaming that over the old file
// would leave the name: no kill falls there.)
TEST(OutputFileKill, SigkillLeavesTheOldOrTheNewFileAndNoOtherName) {
    const fs::path dir = test::ProcessTempDir("quillon-output-kill"), folder = dir / "folder";
    fs::create_directories(folder);
    const fs::path target = folder / "keep.gif";
    const std::vector<std::string> arguments{"text=" + std::string(100, 'W') + "\r\n" + std::string(100, 'M'), "size=48",
                                             "outp=" + target.string()};
    Prepared setup;
    setup.outp = target.string();
    setup.watched = target;
    ASSERT_EQ(RunProgram(setup, arguments, dir / "stderr"), 0) << ReadFile(dir / "stderr");
    const std::string gif = ReadFile(target);
    ASSERT_EQ(gif.substr(0, 4), "GIF8");

    // One traced run to the end counts its stops, in all and while the image has no name.
    const auto writeOld = [&target] {
        fs::remove(target);
        WriteFile(target, OldContent);
        struct stat info {};
        ::stat(target.c_str(), &info);
        return info.st_ino;
    };
    ino_t oldInode = writeOld();
    int stops = 0, writingStops = 0;
    {
        TracedRun run(setup, arguments, dir / "stderr");
        if (!run.Traced()) GTEST_SKIP() << "this system lets no process trace its child (ptrace)";
        while (run.Step()) {
            ++stops;
            writingStops += WritingUnnamedInto(run.Pid(), folder, oldInode) ? 1 : 0;
        }
    }
    ASSERT_EQ(ReadFile(target), gif) << "the traced run wrote another image";
    ASSERT_GT(writingStops, 0) << "the image was never seen without a name";

    constexpr int Kills = 8;
    int killedWriting = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        oldInode = writeOld();
        TracedRun run(setup, arguments, dir / "stderr");
        ASSERT_TRUE(run.Traced());
        const bool whileWriting = kill % 2 == 0;
        // The stop to kill at: the first, the last and evenly between, of the image's unnamed
        // stops or of all of them.
        const int wanted = 1 + (whileWriting ? (writingStops - 1) * (kill / 2) / (Kills / 2 - 1)
                                             : (stops - 1) * (kill / 2) / (Kills / 2 - 1));
        int seen = 0;
        bool killed = false;
        while (!killed && run.Step()) {
            const bool writing = WritingUnnamedInto(run.Pid(), folder, oldInode);
            seen += whileWriting ? (writing ? 1 : 0) : 1;
            if (seen < wanted) continue;
            if (whileWriting ? !writing : Names(folder) != "keep.gif") continue;  // the next stop that may be
            run.Kill();
            killed = true;
            killedWriting += writing ? 1 : 0;
        }
        const std::string now = ReadFile(target);
        EXPECT_TRUE(now == OldContent || now == gif) << "kill " << kill << ": " << now.size() << " bytes";
        if (whileWriting) {
            EXPECT_TRUE(killed) << "kill " << kill << ": the image was not seen without a name";
            EXPECT_TRUE(now == OldContent) << "kill " << kill << ": " << now.size() << " bytes";
        }
        EXPECT_EQ(Names(folder), "keep.gif") << "kill " << kill << " at stop " << wanted;
    }
    std::cout << stops << " stops, " << writingStops << " while writing; killed while writing " << killedWriting
              << " of " << Kills << " times\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
