// Many threads of one process writing their own files at once: each file complete, no temporary
// name left, no write waiting for another, and a stop removing every temporary name still pending.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "tests/support/ChildReport.h"
#include "tests/support/FileText.h"
#include "tests/support/Paths.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/WaitFor.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr int Threads = 8;
constexpr int WritesPerThread = 12;
// Only turns a write that never gets going into a failure; a working writer never waits for it.
constexpr auto Guard = std::chrono::seconds(60);

using test::ReadText;
using test::WriteText;

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Long enough to take several of the writer's chunks, and different for every write.
std::string ContentOf(int thread, int write) {
    const std::string line = "thread " + std::to_string(thread) + " write " + std::to_string(write) + "\n";
    std::string text = "GIF89a";
    while (text.size() < 150000u + 997u * static_cast<unsigned>(thread * WritesPerThread + write)) text += line;
    return text;
}

std::string NameOf(int thread, int write) { return "t" + std::to_string(thread) + "-w" + std::to_string(write) + ".gif"; }

// Content that, when the writer first reads it (its new file made, nothing written yet), says so
// and waits until it is let go, or until the guard runs out.
class HeldContent : public MemoryStream {
public:
    explicit HeldContent(const std::string& text) : MemoryStream(std::vector<std::uint8_t>(text.begin(), text.end())) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!reading_) {
            reading_ = true;
            changed_.notify_all();
            letGo_ = changed_.wait_for(lock, Guard, [this] { return released_; });
        }
        lock.unlock();
        return MemoryStream::Read(buffer, count);
    }
    void WaitUntilReading() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return reading_; });
    }
    void Release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool LetGo() const { return letGo_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reading_ = false;
    bool released_ = false;
    bool letGo_ = false;
};

std::string UmaskNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) return line;
    }
    return {};
}

// Writes Threads x WritesPerThread files at once, half of them new, half replacing a file,
// while one more write is held in its middle until all the others are done. Empty when all went
// well, else what went wrong.
std::string WriteManyAtOnce(const fs::path& dir) {
    std::vector<std::string> expectedNames{"held.gif"};
    for (int t = 0; t < Threads; ++t) {
        for (int w = 0; w < WritesPerThread; ++w) {
            expectedNames.push_back(NameOf(t, w));
            if (w % 2 == 1) WriteText(dir / NameOf(t, w), "old " + std::to_string(t) + " " + std::to_string(w));
        }
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    WriteText(dir / "held.gif", "old held");

    HeldContent held(ContentOf(Threads, 0));
    std::string heldError;
    std::thread heldWriter([&] {
        try {
            ReplaceFile((dir / "held.gif").string(), held);
        } catch (const std::exception& error) {
            heldError = error.what();
        }
    });
    held.WaitUntilReading();

    // The file creation mask must never change while files are being made: a file another
    // thread makes meanwhile would get the wrong permissions.
    const std::string umaskBefore = UmaskNow();
    std::atomic<bool> writing{true};
    std::string umaskSeen;
    std::thread umaskWatcher([&] {
        while (writing.load() && umaskSeen.empty()) {
            if (const std::string now = UmaskNow(); now != umaskBefore) umaskSeen = now;
            std::this_thread::yield();
        }
    });

    std::vector<std::string> errors(Threads);
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            for (int w = 0; w < WritesPerThread; ++w) {
                const std::string text = ContentOf(t, w);
                MemoryStream content(std::vector<std::uint8_t>(text.begin(), text.end()));
                try {
                    ReplaceFile((dir / NameOf(t, w)).string(), content);
                } catch (const std::exception& error) {
                    errors[t] += error.what() + std::string("\n");
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    writing = false;
    umaskWatcher.join();
    held.Release();
    heldWriter.join();

    std::string report;
    if (!held.LetGo()) report += "the other writes waited for the held one\n";
    if (!heldError.empty()) report += "held: " + heldError + "\n";
    for (const std::string& error : errors) report += error;
    if (!umaskSeen.empty()) report += "the file creation mask changed meanwhile: " + umaskSeen + "\n";
    for (int t = 0; t < Threads; ++t) {
        for (int w = 0; w < WritesPerThread; ++w) {
            if (ReadText(dir / NameOf(t, w)) != ContentOf(t, w)) report += NameOf(t, w) + " has other content\n";
        }
    }
    if (ReadText(dir / "held.gif") != ContentOf(Threads, 0)) report += "held.gif has other content\n";
    if (const std::vector<std::string> names = NamesIn(dir); names != expectedNames) {
        report += "the folder holds:";
        for (const std::string& name : names) report += " " + name;
        report += "\n";
    }
    return report;
}

class ReplaceFileThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    const fs::path dir = test::ProcessTempDir("quillon-replace-threads");
};

// With /proc every new file is unnamed until it is complete, and a replacement briefly has a
// temporary link of its own.
TEST_F(ReplaceFileThreadsTest, ManyWritesAtOnceEachCompleteAndNoneWaitingForAnother) {
    EXPECT_EQ(WriteManyAtOnce(dir), "");
}

// Without /proc every new file has a temporary name until it is complete.
TEST_F(ReplaceFileThreadsTest, ManyWritesAtOnceUnderTemporaryNames) {
    const std::string report = test::ReportFromChild([&]() -> std::string {
        if (const std::string refused = test::EnterPrivateMounts(); !refused.empty()) return "skip:" + refused;
        if (const std::string refused = test::MountTmpfs("/proc", "size=4k"); !refused.empty()) return "skip:" + refused;
        return WriteManyAtOnce(dir);
    });
    if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << "no private mount namespace here: " << report.substr(5);
    EXPECT_EQ(report, "");
}

std::vector<std::string> TemporaryNames(const fs::path& folder) {
    std::vector<std::string> names = NamesIn(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& name) { return name.rfind(".quillon-", 0) != 0; }),
                names.end());
    return names;
}

// Writes that stay in their middle: each reads its content from a FIFO whose writing end stays
// open, so that it never ends. Half replace a file, half make a new one.
class HeldWrites {
public:
    static constexpr int Count = 4;

    explicit HeldWrites(const fs::path& dir) : dir_(dir) {
        for (int i = 0; i < Count; ++i) {
            const fs::path fifo = dir / ("content" + std::to_string(i));
            EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            // Read and write ends at once, so that the content never ends and nothing blocks.
            const int end = ::open(fifo.c_str(), O_RDWR);
            EXPECT_GE(end, 0);
            EXPECT_EQ(::write(end, "GIF89a", 6), 6);
            fifoEnds_.push_back(end);
            names_.push_back(fifo.filename().string());
            if (i % 2 == 0) {
                WriteText(dir / OutputName(i), "old " + std::to_string(i));
                names_.push_back(OutputName(i));
            }
        }
        std::sort(names_.begin(), names_.end());
    }
    ~HeldWrites() {
        for (int end : fifoEnds_) ::close(end);
    }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

    // In a child process: starts every write on a thread of its own; they never return.
    void Start() const {
        for (int i = 0; i < Count; ++i) {
            std::thread([dir = dir_, i] {
                FileStream content((dir / ("content" + std::to_string(i))).string(), FileMode::OpenRead);
                ReplaceFile((dir / OutputName(i)).string(), content);
            }).detach();
        }
    }
    // The folder's names once every write is gone without a trace.
    const std::vector<std::string>& NamesWithoutWrites() const { return names_; }
    // Whether the files replaced still hold their old content.
    bool OldFilesKept() const {
        for (int i = 0; i < Count; i += 2) {
            if (ReadText(dir_ / OutputName(i)) != "old " + std::to_string(i)) return false;
        }
        return true;
    }

private:
    static std::string OutputName(int i) { return "out" + std::to_string(i) + ".gif"; }

    fs::path dir_;
    std::vector<int> fifoEnds_;
    std::vector<std::string> names_;
};

// Leaves the child in a private mount namespace whose /proc is empty, so that every write takes
// a temporary name; exits 77 when no such namespace can be made.
void WithoutProcInChild() {
    if (!test::EnterPrivateMounts().empty() || !test::MountTmpfs("/proc", "size=4k").empty()) ::_exit(77);
}

class ReplaceFileThreadsStopTest : public ReplaceFileThreadsTest, public ::testing::WithParamInterface<int> {};

// Several threads each in the middle of writing a file under a temporary name (without /proc):
// a stop removes every one of those names, whichever thread it lands on, and leaves the old files.
TEST_P(ReplaceFileThreadsStopTest, AStopRemovesEveryPendingTemporaryName) {
    const int stopSignal = GetParam();
    const HeldWrites writes(dir);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        WithoutProcInChild();
        writes.Start();
        ::pause();
        ::_exit(0);
    }
    int status = 0;
    bool exited = false;
    test::WaitFor([&] {
        exited = ::waitpid(child, &status, WNOHANG) == child;
        return exited || TemporaryNames(dir).size() == HeldWrites::Count;
    });
    const std::size_t pending = TemporaryNames(dir).size();
    if (!exited) {
        ::kill(child, stopSignal);
        ::waitpid(child, &status, 0);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(pending, static_cast<std::size_t>(HeldWrites::Count)) << "not every write was under way at once";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stopSignal);
    EXPECT_EQ(NamesIn(dir), writes.NamesWithoutWrites());
    EXPECT_TRUE(writes.OldFilesKept());
}

// A process that forks without exec while its writes are pending (a library's caller may): the
// child, stopped, must leave the names alone, since they are its parent's files in the making;
// the parent, stopped afterwards, still removes every one.
TEST_F(ReplaceFileThreadsTest, AForkedChildStoppedLeavesItsParentsTemporaryNames) {
    const HeldWrites writes(dir);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t writer = ::fork();
    if (writer == 0) {
        WithoutProcInChild();
        writes.Start();
        if (!test::WaitFor([&] { return TemporaryNames(dir).size() == HeldWrites::Count; })) ::_exit(1);
        const pid_t child = ::fork();
        if (child == 0) {
            ::raise(SIGTERM);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) ::_exit(2);
        if (TemporaryNames(dir).size() != HeldWrites::Count) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    // 1: the writes never got under way; 2: the child did not end by the stop; 3: it removed names.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "signal " + std::to_string(WTERMSIG(status)));
    EXPECT_EQ(NamesIn(dir), writes.NamesWithoutWrites());
    EXPECT_TRUE(writes.OldFilesKept());
}

INSTANTIATE_TEST_SUITE_P(Signals, ReplaceFileThreadsStopTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

}  // namespace
}  // namespace quillon
