// Runs quillon --batch with many jobs at once and checks that the files, the reports and the exit
// code are exactly those of the same batch run line by line, and how the jobs option is read.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "engine/EngineMessages.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/WaitFor.h"

namespace quillon {
namespace {

using test::ReadWholeFile;

class ParallelBatchTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs quillon in a folder of its own under the test's, made afresh.
    test::ProgramRun QuillonIn(const std::string& folder, const std::vector<std::string>& arguments,
                               const std::string& input = "") {
        const std::filesystem::path where = dir_ / folder;
        std::filesystem::remove_all(where);
        std::filesystem::create_directories(where);
        return test::RunProgram(test::BinaryDir() + "/quillon", arguments, dir_, {input, {}, where});
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Files(const std::string& folder) const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder))
            files[entry.path().filename().string()] = ReadWholeFile(entry.path());
        return files;
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_parallel_batch_test");
};

// A thousand different lines (fonts, sizes, colours, bevels, animations) differ enough in how
// long they take that eight threads finish them out of order.
constexpr std::size_t LineCount = 1000;

std::string VariedLine(std::size_t i) {
    static const char* const colours[] = {"red", "navy", "$E0E0FF", "white", "teal", "maroon", "yellow"};
    static const char* const fonts[] = {"Liberation Sans", "Liberation Serif", "courier", "Times New Roman"};
    static const char* const animations[] = {"blink", "type", "scroll"};
    std::string line = "text='Line " + std::to_string(i) + (i % 3 == 0 ? " of a longer batch" : "") + "'";
    line += " colr='" + std::string(colours[i % 7]) + "' back='" + colours[(i + 3) % 7] + "'";
    line += " font='" + std::string(fonts[i % 4]) + "' size='" + std::to_string(8 + i % 23) + "'";
    if (i % 5 == 0) line += " butn='true' bbrd='" + std::to_string(2 + i % 6) + "'";
    if (i % 11 == 0) line += " bold='true' tran='true'";
    if (i % 17 == 0) line += " anim='" + std::string(animations[i / 17 % 3]) + "'";
    return line + " outp='out" + std::to_string(i) + ".gif'";
}

TEST_F(ParallelBatchTest, ManyJobsWriteAndReportExactlyAsOneByOne) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < LineCount; ++i) lines.push_back(VariedLine(i));
    // Failures at the start, in the middle and at the end, a warning, and two lines writing one file.
    lines[0] = "text='error image' SIZE='3' outp='first.gif'";
    lines[10] = "text='the earlier' outp='same.gif'";
    lines[LineCount / 3] = "bord='ten' text='Hi' outp='badnumber.gif'";
    lines[LineCount / 2] = "file='missing.txt' outp='unread.gif'";
    lines[LineCount / 2 + 1] = "bimg='missing.png' text='no picture' outp='warned.gif'";
    lines[LineCount / 2 + 2] = "  # a comment";
    lines[LineCount - 10] = "text='the later' colr='red' outp='same.gif'";
    lines[LineCount - 1] = "size='x' text='end' outp='end.gif'";
    // A failure found at once right after a line that takes long: its report must still wait.
    for (const std::size_t slow : {LineCount / 3 - 1, LineCount / 2 - 1, LineCount - 2})
        lines[slow] = "text='A slowly typed line, character by character' size='40' anim='type' outp='slow" +
                      std::to_string(slow) + ".gif'";
    std::string batch;
    for (const std::string& line : lines) batch += line + "\n";
    // No option string holds a NUL byte: the batch stops there, after every line before it.
    batch += "text='a" + std::string(1, '\0') + "b'\ntext='never' outp='never.gif'\n";

    const auto at = [](std::size_t index) { return "quillon: -:" + std::to_string(index + 1) + ": "; };
    const std::string expectedErr =
        at(0) + "Unknown parameter - SIZE\n" +
        at(LineCount / 3) + "'ten' is not a valid integer value (EConvertError)\n" +
        at(LineCount / 2) + "Cannot open file \"missing.txt\". No such file or directory (EFOpenError)\n" +
        at(LineCount / 2 + 1) + "warning: " + engmsg::PictureNotFound + "missing.png\n" +
        at(LineCount - 1) + "'x' is not a valid integer value (EConvertError)\n" +
        at(LineCount) + appmsg::BatchNotText + "\n";

    const test::ProgramRun one = QuillonIn("one", {"--batch", "-", "-j", "1"}, batch);
    const test::ProgramRun many = QuillonIn("many", {"--batch", "-", "-j", "8"}, batch);
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(one.err, expectedErr);
    EXPECT_EQ(many.exitCode, one.exitCode);
    EXPECT_EQ(many.err, one.err);

    const std::map<std::string, std::string> oneFiles = Files("one"), manyFiles = Files("many");
    // Every line wrote its file but the comment, the three failing ones and the line after the
    // NUL; two lines share one.
    EXPECT_EQ(oneFiles.size(), LineCount - 5);
    for (const char* name : {"badnumber.gif", "unread.gif", "end.gif", "never.gif"}) EXPECT_FALSE(oneFiles.count(name)) << name;
    ASSERT_EQ(manyFiles.size(), oneFiles.size());
    for (const auto& [name, bytes] : oneFiles) {
        ASSERT_TRUE(manyFiles.count(name)) << name;
        EXPECT_TRUE(manyFiles.at(name) == bytes) << name << " differs from the one written line by line";
    }
    // The later line's image is the one left, as a run of that line alone writes it.
    QuillonIn("alone", {lines[LineCount - 10]});
    EXPECT_TRUE(manyFiles.at("same.gif") == ReadWholeFile(dir_ / "alone" / "same.gif"));
}

TEST_F(ParallelBatchTest, TheJobsOption) {
    const std::string batch = "text='Hi' outp='out.gif'\n";
    const std::string usage = std::string("quillon: ") + appmsg::BatchNeedsOneFile + "\n";
    const auto bad = [](const std::string& given) {
        return std::string("quillon: ") + appmsg::BadJobCount + (given.empty() ? "" : appmsg::BadJobCountGiven + given) + "\n";
    };
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {{"--batch", "-", "-j", "3"}, 0, ""},
        {{"--batch", "-", "-j3"}, 0, ""},
        {{"--batch", "-", "--jobs", "3"}, 0, ""},
        {{"--batch", "-", "--jobs=3"}, 0, ""},
        {{"--batch", "-", "-j", "1024"}, 0, ""},
        {{"--batch", "-", "-j"}, 2, bad("")},
        {{"--batch", "-", "--jobs"}, 2, bad("")},
        {{"--batch", "-", "-j", "0"}, 2, bad("'0'")},
        {{"--batch", "-", "-j0"}, 2, bad("'0'")},
        {{"--batch", "-", "--jobs=-2"}, 2, bad("'-2'")},
        {{"--batch", "-", "-j", "+4"}, 2, bad("'+4'")},
        {{"--batch", "-", "-j", "four"}, 2, bad("'four'")},
        {{"--batch", "-", "-j", "4x"}, 2, bad("'4x'")},
        {{"--batch", "-", "-j", "1025"}, 2, bad("'1025'")},
        {{"--batch", "-", "--jobs="}, 2, bad("")},
        {{"--batch", "-", "-j", "99999999999999999999999"}, 2, bad("'99999999999999999999999'")},
        {{"--batch", "-", "-j", "4", "x"}, 2, usage},
        {{"--batch", "-", "-x"}, 2, usage},
        {{"--batch", "-", "-j4", "-j4"}, 2, usage},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& argument : c.arguments) name += argument + " ";
        const test::ProgramRun run = QuillonIn("run", c.arguments, batch);
        EXPECT_EQ(run.exitCode, c.exitCode) << name;
        EXPECT_EQ(run.err, c.err) << name;
        // A usage error runs nothing.
        EXPECT_EQ(std::filesystem::exists(dir_ / "run" / "out.gif"), c.exitCode == 0) << name;
    }
}

// With many jobs the first line of a pipe is still written before the next has arrived, and the
// batch waits for its input rather than reading it whole first.
TEST_F(ParallelBatchTest, EachLineOfAPipeRunsAsSoonAsItArrives) {
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const std::string program = test::BinaryDir() + "/quillon", err = (dir_ / "stderr").string();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        if (!std::freopen(err.c_str(), "w", stderr) || ::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execl(program.c_str(), program.c_str(), "--batch", "-", "-j", "8", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    const auto send = [&toChild](const std::string& line) {
        return ::write(toChild[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    for (const char* name : {"first", "second", "third"}) {
        ASSERT_TRUE(send("text='" + std::string(name) + "' outp='" + name + ".gif'\n"));
        EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(dir_ / (std::string(name) + ".gif")); }))
            << name << " was not written before the next line was sent";
    }
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(err);
}

}  // namespace
}  // namespace quillon
