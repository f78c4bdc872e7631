// Runs quillon --batch and checks what each kind of line does to the exit code, stderr and files,
// and that a batch writes the very bytes of the same conversions run one process each.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <filesystem>
#include <fstream>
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

class BatchModeTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    test::ProgramRun Quillon(const std::vector<std::string>& arguments, const std::string& input = "") {
        return test::RunProgram(test::BinaryDir() + "/quillon", arguments, dir_, {input, {}, dir_});
    }

    // Runs the text as a batch file.
    test::ProgramRun Batch(const std::string& text) {
        std::ofstream(dir_ / "batch.txt", std::ios::binary) << text;
        return Quillon({"--batch", (dir_ / "batch.txt").string()});
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_batch_mode_test");
};

TEST_F(BatchModeTest, EachKindOfLine) {
    struct Case {
        const char* name;
        std::string batch;
        int exitCode;
        std::string err;
        bool writesImage;  // out.gif exists afterwards
    };
    const std::string out = " outp='" + Path("out.gif") + "'";
    const std::string missing = Path("missing.txt");
    const std::string at = "quillon: " + Path("batch.txt") + ":";
    constexpr std::size_t MiB = std::size_t{1} << 20;
    const Case cases[] = {
        {"valid", "colr='red' text='Hi'" + out + "\n", 0, "", true},
        {"valid_without_final_line_feed", "text='Hi'" + out, 0, "", true},
        {"valid_with_trailing_blanks", "text='Hi'" + out + "   \n", 0, "", true},
        {"crlf_line_end", "text='Hi'" + out + "\r\n", 0, "", true},
        {"option_error", "text='Hi' SIZE='12'" + out + "\n", 2, at + "1: Unknown parameter - SIZE\n", true},
        {"no_text", out.substr(1) + "\n", 2, at + "1: Can't understand command line! - no text to output!\n", true},
        {"unreadable_text_file", "file='" + missing + "'" + out + "\n", 1,
         at + "1: Cannot open file \"" + missing + "\". No such file or directory (EFOpenError)\n", false},
        {"bad_integer", "bord='ten' text='Hi'" + out + "\n", 1, at + "1: 'ten' is not a valid integer value (EConvertError)\n", false},
        {"empty_and_comment_lines", "\n\r\n   \n# text='Hi'" + out + "\n  # indented\n", 0, "", false},
        {"empty_batch", "", 0, "", false},
        {"missing_picture_warning", "bimg='" + missing + "' text='Hi'" + out + "\n", 0,
         at + "1: warning: " + engmsg::PictureNotFound + missing + "\n", true},
        // A line may hold 1 MiB; one byte more is an error of that line, and the batch goes on.
        {"line_of_1_MiB", "#" + std::string(MiB - 1, 'x') + "\ntext='Hi'" + out + "\n", 0, "", true},
        {"line_over_1_MiB", "#" + std::string(MiB, 'x') + "\ntext='Hi'" + out + "\n", 1,
         at + "1: " + appmsg::BatchLineTooLong + "\n", true},
        {"last_line_over_1_MiB_without_line_feed", "text='Hi'" + out + "\n" + std::string(3 * MiB, 'x'), 1,
         at + "2: " + appmsg::BatchLineTooLong + "\n", true},
        // No option string holds a NUL byte: the input is no batch, and it stops there.
        {"nul_byte", "\ntext='a" + std::string(1, '\0') + "b'\ntext='Hi'" + out + "\n", 1,
         at + "2: " + appmsg::BatchNotText + "\n", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path("out.gif"));
        const test::ProgramRun run = Batch(c.batch);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(std::filesystem::exists(Path("out.gif")), c.writesImage) << c.name;
    }
}

TEST_F(BatchModeTest, FailuresAreNumberedByLineAndTheBatchGoesOn) {
    const std::string batch = "# buttons\n"
                              "text='one' outp='one.gif'\n"
                              "\n"
                              "text='two' colr='pink' outp='two.gif'\r\n"
                              "bord='x' text='three' outp='three.gif'\n"
                              "text='four' outp='four.gif'\n";
    const test::ProgramRun run = Quillon({"--batch", "-"}, batch);
    // A line that wrote nothing outranks one that wrote the error image.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillon: -:4: Invalid colr or back specification\n"
                       "quillon: -:5: 'x' is not a valid integer value (EConvertError)\n");
    for (const char* name : {"one.gif", "two.gif", "four.gif"}) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(Path("three.gif")));

    EXPECT_EQ(Quillon({"--batch", "-"}, "text='a' outp='a.gif'\ntext='b' xxxx='1' outp='b.gif'\n").exitCode, 2);
}

// Each line runs as soon as it has arrived: the first image is there while the second line has
// not even been written. A batch that read its whole input first would wait here forever.
TEST_F(BatchModeTest, EachLineRunsAsSoonAsItArrives) {
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const std::string program = test::BinaryDir() + "/quillon", err = Path("stderr");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        if (!std::freopen(err.c_str(), "w", stderr) || ::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execl(program.c_str(), program.c_str(), "--batch", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    const auto send = [&toChild](const std::string& line) {
        return ::write(toChild[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    ASSERT_TRUE(send("text='first' outp='first.gif'\n"));
    EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(Path("first.gif")); }))
        << "the first line did not run before the input ended";
    EXPECT_TRUE(send("text='second' outp='second.gif'\n"));
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(err);
    EXPECT_TRUE(std::filesystem::exists(Path("second.gif")));
}

// On a terminal the progress line ("N lines done" for a pipe) is erased before any message, so
// that no message shares its line.
TEST_F(BatchModeTest, TheProgressLineIsErasedBeforeEachMessage) {
    int terminal = -1, side = -1;
    if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal";
    int toChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    const std::string program = test::BinaryDir() + "/quillon";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(side, STDERR_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        ::close(terminal);
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execl(program.c_str(), program.c_str(), "--batch", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(side);
    std::string seen;
    std::thread reader([terminal, &seen] {
        char chunk[4096];
        ssize_t n = 0;
        while ((n = ::read(terminal, chunk, sizeof chunk)) > 0) seen.append(chunk, static_cast<std::size_t>(n));
    });
    const auto send = [&toChild](const std::string& line) { return ::write(toChild[1], line.data(), line.size()) > 0; };
    // The progress line shows once the batch has run for a second. The batch started before it
    // wrote one.gif, so a second after the image is seen it has run for more than that, however
    // slowly it started: the wait is the program's own threshold counted from an event, not a
    // guess at how long a start takes.
    EXPECT_TRUE(send("text='one' outp='one.gif'\n"));
    EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(Path("one.gif")); })) << "the first line never ran";
    std::this_thread::sleep_for(std::chrono::seconds(1) + std::chrono::milliseconds(10));
    EXPECT_TRUE(send("text='two' outp='two.gif'\nbimg='none.bmp' text='three' outp='three.gif'\nbord='x' text='four'\n"));
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    reader.join();
    ::close(terminal);

    EXPECT_NE(seen.find("lines done"), std::string::npos) << seen;
    std::size_t messages = 0;
    for (std::size_t at = seen.find("quillon: -:"); at != std::string::npos; at = seen.find("quillon: -:", at + 1)) {
        ++messages;
        const bool ownLine = at == 0 || seen[at - 1] == '\n' || (at >= 4 && seen.compare(at - 4, 4, "\r\033[K") == 0);
        EXPECT_TRUE(ownLine) << "message at " << at << " shares a line: " << seen;
    }
    EXPECT_EQ(messages, 2u) << seen;  // the warning of line 3 and the error of line 4
}

TEST_F(BatchModeTest, BatchFileAndArgumentErrors) {
    const test::ProgramRun missing = Quillon({"--batch", Path("none.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "quillon: Cannot open file \"" + Path("none.txt") + "\". No such file or directory (EFOpenError)\n");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--batch"},
                                                      std::vector<std::string>{"--batch", "a", "b"}}) {
        const test::ProgramRun run = Quillon(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, std::string("quillon: ") + appmsg::BatchNeedsOneFile + "\n");
    }
}

// The batch keeps fonts, faces and tables between images; none of that may leak into the next
// image. Fonts, sizes and styles change back and forth, an error image (courier 10) comes in
// between, and one line needs a fallback face for a character Liberation Serif lacks.
TEST_F(BatchModeTest, ImagesAreByteIdenticalToOneProcessEach) {
    std::ofstream(dir_ / "lines.txt") << "first line\r\nsecond, longer line\r\n";
    const std::vector<std::string> lines = {
        "colr='red' back='white' text='Hello'",
        "colr='navy' back='$E0E0FF' text='Hello, Quillon!' font='Times New Roman' size='24' bold='true' butn='true' "
        "bbrd='6'",
        "text='error image' SIZE='3'",
        "colr='white' back='$205080' text='Pressed' font='Liberation Sans' size='18' butn='true' prsd='true' bbrd='4'",
        "colr='maroon' back='yellow' file='lines.txt' just='center' ital='true' size='16' bord='12'",
        "colr='green' back='white' text='courier, underlined' font='courier' undr='true' size='14' tran='true'",
        "colr='black' text='Snow \xE2\x98\x83 man' font='Times New Roman'",
        "colr='red' back='white' text='Hello'",
        "colr='teal' text='Hello' size='24' bold='true'",
        "colr='navy' text='Blink' anim='blink' tran='true'",
        "text='Typed' anim='type' butn='true' hold='50'",
        "text='Scroll' anim='scroll' dely='3' loop='2'",
    };
    std::string batch;
    for (std::size_t i = 0; i < lines.size(); ++i) batch += lines[i] + " outp='batch" + std::to_string(i) + ".gif'\n";
    const test::ProgramRun run = Quillon({"--batch", "-"}, batch);
    EXPECT_EQ(run.exitCode, 2);  // the error image line
    EXPECT_EQ(run.err, "quillon: -:3: Unknown parameter - SIZE\n");

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string single = "single" + std::to_string(i) + ".gif";
        Quillon({lines[i] + " outp='" + single + "'"});
        const std::string fromBatch = ReadWholeFile(Path("batch" + std::to_string(i) + ".gif"));
        ASSERT_FALSE(fromBatch.empty()) << lines[i];
        EXPECT_EQ(fromBatch, ReadWholeFile(Path(single))) << lines[i];
    }
}

}  // namespace
}  // namespace quillon
