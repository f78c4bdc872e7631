/*
 * Checks StartProgram by launching a small shell script and comparing what it received with what
 * was passed. Each test gets a fresh folder from SetUp, where the script and its record file live.
 * A successful start is followed by WaitForExit and only then by RecordedArguments, because the
 * record is complete only once the child has exited. Failed starts are checked through the
 * returned error and pid.
 */
#include "platform/shell/ProcessStart.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// A stand-in program that writes each argument it receives, NUL-terminated, to a record file.
class ProgramStartTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = test::ProcessTempDir("quillon-start-test");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        record_ = folder_ / "args";
        program_ = folder_ / "recorder";
        std::ofstream(program_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << record_.string() << "'\n";
        fs::permissions(program_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> RecordedArguments() const {
        std::ifstream file(record_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::vector<std::string> arguments;
        // Only NUL-terminated pieces count: "a\0bc\0" yields "a" from 0 to 1 and "bc" from 2 to 4,
        // then the search from 5 ends the loop.
        for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
            arguments.push_back(bytes.substr(start, end - start));
        }
        return arguments;
    }

    fs::path folder_, record_, program_;
};

// Blocks until the child ends and reaps it, so call it once per pid. A failed wait or death by
// signal gives -1, which no exit code can equal.
int WaitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramStartTest, EachArgumentArrivesWholeWithoutAShell) {
    const std::string longFolder = "/opt/" + std::string(100, 'x') + "/";
    const std::vector<std::string> cases[] = {
        {"Quillon", "4.5", "/home/al/My Programs/Quillon Ünïcode/"},
        {"Quillon", "4.5", longFolder},
        {"$(touch pwned)", "a;b|c", "'quoted' \"twice\" *"},
        {},
    };
    for (const auto& arguments : cases) {
        // Without this, a script that never ran could pass on the previous case's record.
        fs::remove(record_);
        const ProgramStart start = StartProgram(program_.string(), arguments);
        ASSERT_TRUE(start.Started()) << start.error;
        EXPECT_EQ(WaitForExit(start.pid), 0);
        EXPECT_EQ(RecordedArguments(), arguments);
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(ProgramStartTest, AProgramThatCannotStartReportsWhy) {
    const fs::path plain = folder_ / "not-executable";
    std::ofstream(plain) << "#!/bin/sh\n";
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        fs::path program;
        int error;
    };
    // Executing a directory fails with EACCES, just like a file lacking execute permission.
    for (const Case& c : {Case{folder_ / "missing", ENOENT}, Case{plain, EACCES}, Case{folder_, EACCES}}) {
        const ProgramStart start = StartProgram(c.program.string(), {"Quillon"});
        EXPECT_FALSE(start.Started()) << c.program;
        EXPECT_EQ(start.error, c.error) << c.program;
        EXPECT_EQ(start.pid, -1) << c.program;
    }
    EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
}  // namespace quillon
