// What the program answers to requests that cannot give the image asked for, or that give it
// with something left out: the exit code, the line on stderr, and what became of the output file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineMessages.h"
#include "platform/core/CoreMessages.h"
#include "platform/image/ImageMessages.h"
#include "tests/app/RunQuillon.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// A missing file comes back as an empty string instead of an error, so a lost output fails the
// comparisons with "previous" or "GIF87a". On a FIFO the read goes on until the writing end is
// closed.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The low n bytes of v, least significant first, as BMP headers store numbers: Little(20000, 4)
// gives 20 4E 00 00, since 20000 is 0x4E20.
std::string Little(std::uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// A 64-byte BMP header that claims 20000 x 20000 pixels of 24 bits.
std::string BombBmp() {
    // Decoded at three bytes a pixel, this would take 1.2 billion bytes. The file size field says
    // 64, the true length, so only the dimensions are out of proportion.
    std::string b = "BM" + Little(64, 4) + Little(0, 4) + Little(54, 4) + Little(40, 4) + Little(20000, 4) +
                    Little(20000, 4) + Little(1, 2) + Little(24, 2) + Little(0, 4);
    // The fields above come to 34 bytes. The zeros fill the rest of the 54-byte header and leave
    // ten bytes where the pixels should start.
    b.resize(64, '\0');
    return b;
}

// A 4 x 4 24-bit BMP whose pixel rows stop after the first one.
std::string TruncatedBmp() {
    // A row is 4 x 3 = 12 bytes and needs no padding, so four rows make the 48 bytes the header
    // promises, 102 with the header. The 16 zeros complete the header and only 12 pixel bytes
    // follow, so the file ends after 66.
    return "BM" + Little(54 + 48, 4) + Little(0, 4) + Little(54, 4) + Little(40, 4) + Little(4, 4) + Little(4, 4) +
           Little(1, 2) + Little(24, 2) + Little(0, 4) + Little(48, 4) + std::string(16, '\0') + std::string(12, '\x7F');
}

// What out.gif must hold after the run: Kept means the bytes SetUp put there, Gif means a new
// image in their place.
enum class Output { Kept, Gif };

struct Case {
    const char* name;
    // A function, because the table is built before any fixture has a folder; the test calls it
    // with its own dir_.
    std::function<std::vector<std::string>(const fs::path& dir)> arguments;
    int exitCode;
    // Only the start of stderr is compared, so a case may stop before a path or a reason that
    // varies. Those that end in a line feed also pin the end of the first line.
    std::string stderrStart;
    Output output;
};

std::string Outp(const fs::path& dir) { return "outp=" + (dir / "out.gif").string(); }

// Exit code 1 goes with an untouched output file and 0 with a new GIF, warning or not. Code 2
// occurs with both: a mistyped key still gives an image, but the message with 20000 letters W
// would need one wider than the 65535 pixels a GIF can state, so the old file stays. The /dev/zero
// case drops the last character of NotARegularFile because the error's kind follows it.
const Case Cases[] = {
    {"only_line_breaks", [](const fs::path& d) { return std::vector<std::string>{"text=\r\n\r\n", Outp(d)}; }, 1,
     "quillon: " + std::string(engmsg::NoPixels) + " (EInvalidGraphic)\n", Output::Kept},
    {"only_zero_width_characters",
     [](const fs::path& d) { return std::vector<std::string>{"text=\u200B\u200D\u2060", Outp(d)}; }, 1,
     "quillon: " + std::string(engmsg::NoPixels) + " (EInvalidGraphic)\n", Output::Kept},
    {"error_image_wider_than_a_gif",
     [](const fs::path& d) { return std::vector<std::string>{Outp(d), "text=Hi", "font" + std::string(20000, 'W') + "=x"}; },
     2, "quillon: " + std::string(engmsg::UnknownCommand) + "font" + std::string(20000, 'W') + "='x'\n", Output::Kept},
    {"mistyped_short_key", [](const fs::path& d) { return std::vector<std::string>{"tex=Hi", "text=Yo", Outp(d)}; }, 2,
     "quillon: " + std::string(engmsg::UnknownParameter) + "tex=\n", Output::Gif},
    {"missing_picture",
     [](const fs::path& d) { return std::vector<std::string>{"bimg=" + (d / "none.bmp").string(), "text=Hi", Outp(d)}; }, 0,
     "quillon: warning: " + std::string(engmsg::PictureNotFound), Output::Gif},
    {"character_no_font_has", [](const fs::path& d) { return std::vector<std::string>{"text=a\U0010FFFDb", Outp(d)}; }, 0,
     "quillon: warning: " + std::string(engmsg::MissingCharacters) + "U+10FFFD\n", Output::Gif},
    {"picture_header_too_large",
     [](const fs::path& d) { return std::vector<std::string>{"bimg=" + (d / "bomb.bmp").string(), "text=Hi", Outp(d)}; }, 1,
     "quillon: Cannot read the picture \"", Output::Kept},  // the reasons: ReportedMessagesTest.cpp
    {"picture_truncated",
     [](const fs::path& d) { return std::vector<std::string>{"bimg=" + (d / "cut.bmp").string(), "text=Hi", Outp(d)}; }, 1,
     "quillon: Cannot read the picture \"", Output::Kept},
    {"picture_is_a_device",
     [](const fs::path& d) { return std::vector<std::string>{"bimg=/dev/zero", "text=Hi", Outp(d)}; }, 1,
     "quillon: Cannot open file \"/dev/zero\". " +
         std::string(platmsg::NotARegularFile).substr(0, std::string(platmsg::NotARegularFile).size() - 1) +
         " (EFOpenError)\n",
     Output::Kept},
    {"text_file_too_large",
     [](const fs::path& d) { return std::vector<std::string>{"file=" + (d / "big.txt").string(), Outp(d)}; }, 1,
     "quillon: Text file \"", Output::Kept},
    {"text_file_of_too_many_lines",
     [](const fs::path& d) { return std::vector<std::string>{"file=" + (d / "tall.txt").string(), Outp(d)}; }, 1,
     "quillon: Text file \"", Output::Kept},
};

class CommandLineOutcomes : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        fs::create_directories(dir_);
        // An older output is there before each run, so that Kept can tell a file left alone from
        // one that was emptied, removed or partly written.
        WriteFile(dir_ / "out.gif", "previous");
        WriteFile(dir_ / "bomb.bmp", BombBmp());
        WriteFile(dir_ / "cut.bmp", TruncatedBmp());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_ = test::ProcessTempDir("quillon_outcomes");
};

TEST_P(CommandLineOutcomes, ExitCodeMessageAndOutputFile) {
    const Case& c = GetParam();
    // One byte more than 16 MiB. The two large text files are written just for the cases that read
    // them, to spare the others the work.
    if (std::string(c.name) == "text_file_too_large") WriteFile(dir_ / "big.txt", std::string((16 << 20) + 1, 'x'));
    if (std::string(c.name) == "text_file_of_too_many_lines") {
        std::string lines;
        // 65536 lines of two bytes are only 128 KiB, far below the size used in the case above, so
        // it is the number of lines that gets this file refused.
        for (int i = 0; i < 65536; ++i) lines += "y\n";
        WriteFile(dir_ / "tall.txt", lines);
    }
    const test::Outcome o = test::RunQuillon(c.arguments(dir_), dir_);
    EXPECT_EQ(o.exitCode, c.exitCode);
    EXPECT_EQ(o.err.substr(0, c.stderrStart.size()), c.stderrStart) << o.err.substr(0, 300);
    const std::string output = ReadFile(dir_ / "out.gif");
    if (c.output == Output::Kept) EXPECT_EQ(output, "previous");
    else EXPECT_EQ(output.substr(0, 6), "GIF87a");
    // Every file the test itself may have made goes first, so that anything still in the folder
    // came from the program. Removing a file that does not exist is no error, so one list serves
    // all cases.
    fs::remove(dir_ / "out.gif");
    fs::remove(dir_ / "bomb.bmp");
    fs::remove(dir_ / "cut.bmp");
    fs::remove(dir_ / "big.txt");
    fs::remove(dir_ / "tall.txt");
    EXPECT_TRUE(fs::is_empty(dir_)) << "a temporary file was left behind";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, CommandLineOutcomes, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class CommandLineFiles : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    test::Outcome Quillon(std::vector<std::string> arguments) { return test::RunQuillon(arguments, dir_); }
    fs::path dir_ = test::ProcessTempDir("quillon_output_files");
};

// Renaming a finished file onto the link would replace the link itself, and creating a new target
// would lose the mode 0640; the checks below catch both.
TEST_F(CommandLineFiles, OutputThroughALinkWithItsModeKept) {
    WriteFile(dir_ / "target.gif", "previous");
    fs::permissions(dir_ / "target.gif", fs::perms(0640));
    fs::create_symlink("target.gif", dir_ / "link.gif");
    const test::Outcome o = Quillon({"text=Hi", "outp=" + (dir_ / "link.gif").string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.gif"));
    EXPECT_EQ(ReadFile(dir_ / "target.gif").substr(0, 6), "GIF87a");
    EXPECT_EQ(fs::status(dir_ / "target.gif").permissions() & fs::perms::all, fs::perms(0640));
}

TEST_F(CommandLineFiles, AFifoIsWrittenAndStaysAFifo) {
    const fs::path fifo = dir_ / "pipe.gif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading waits for a writer and the other way round, so the reader needs
    // its own thread, started before the program. The join must come before received is looked at.
    std::thread reader([&] { received = ReadFile(fifo); });
    const test::Outcome o = Quillon({"text=Hi", "outp=" + fifo.string()});
    reader.join();
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(received.substr(0, 6), "GIF87a");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// With only the Liberation faces installed, no face has any emoji: the warning names every
// code point of each character (both letters of a flag, the hand and its skin tone, every member
// of a family joined by zero-width joiners, which are invisible themselves), in code point order.
TEST_F(CommandLineFiles, EveryCodePointOfACharacterNoFaceHasIsNamed) {
    const fs::path config = dir_ / "fonts.conf";
    // Fontconfig's cache is placed in the test's folder too, so that TearDown removes it with the
    // rest.
    WriteFile(config, "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                      "<dir>/usr/share/fonts/truetype/liberation2</dir><cachedir>" + (dir_ / "fc").string() +
                      "</cachedir></fontconfig>");
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::optional<std::string> savedCacheHome = cacheHome ? std::optional<std::string>(cacheHome) : std::nullopt;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    const struct {
        const char* text;
        // Ordered by code point, not by place in the text: the hand U+1F44D comes before its skin
        // tone U+1F3FD in the text but after it here.
        const char* named;
    } cases[] = {
        {"\U0001F1EB\U0001F1F7", "U+1F1EB U+1F1F7"},
        {"ok \U0001F44D\U0001F3FD", "U+1F3FD U+1F44D"},
        {"a\U0001F3FD", "U+1F3FD"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "U+1F467 U+1F468 U+1F469"},
    };
    for (const auto& c : cases) {
        const test::Outcome o = Quillon({std::string("text=") + c.text, "outp=" + (dir_ / "out.gif").string()});
        EXPECT_EQ(o.exitCode, 0) << c.named << ": " << o.err;
        // The prefix directly before the list and the line feed directly after it make the match
        // exact: one code point too many, such as the joiner U+200D, would fail it.
        EXPECT_NE(o.err.find(std::string(engmsg::MissingCharacters) + c.named + "\n"), std::string::npos)
            << c.named << ": " << o.err;
    }
    unsetenv("FONTCONFIG_FILE");
    // The environment belongs to the whole test process, so later tests must find the cache folder
    // as it was, set or unset.
    if (savedCacheHome) setenv("XDG_CACHE_HOME", savedCacheHome->c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

TEST_F(CommandLineFiles, AUtf16TextFileGivesTheSameImageAsItsUtf8Twin) {
    // "Hé" and a line "€x" in UTF-8, then UTF-16 little and big endian with byte-order marks.
    WriteFile(dir_ / "utf8.txt", "H\xC3\xA9\r\n\xE2\x82\xAC" "x");
    // The length is given because the literal holds NUL bytes, at which a plain conversion would
    // stop: two bytes of byte-order mark and six units of two bytes make 14.
    WriteFile(dir_ / "le.txt", std::string("\xFF\xFEH\0\xE9\0\r\0\n\0\xAC\x20x\0", 14));
    WriteFile(dir_ / "be.txt", std::string("\xFE\xFF\0H\0\xE9\0\r\0\n\x20\xAC\0x", 14));
    for (const char* name : {"utf8", "le", "be"}) {
        const test::Outcome o = Quillon({"file=" + (dir_ / (std::string(name) + ".txt")).string(),
                                         "outp=" + (dir_ / (std::string(name) + ".gif")).string()});
        EXPECT_EQ(o.exitCode, 0) << name << ": " << o.err;
    }
    const std::string utf8 = ReadFile(dir_ / "utf8.gif");
    // Checked first, since three missing or empty outputs would also be equal to one another.
    ASSERT_EQ(utf8.substr(0, 6), "GIF87a");
    EXPECT_EQ(ReadFile(dir_ / "le.gif"), utf8);
    EXPECT_EQ(ReadFile(dir_ / "be.gif"), utf8);
}

// Peak memory of requests built to exhaust it: each is refused long before that.
TEST_F(CommandLineFiles, BombsAreRefusedWithinAHundredMegabytes) {
    WriteFile(dir_ / "bomb.bmp", BombBmp());
    std::string lines;
    // Eight million bytes here and sixteen million in line.txt both stay under 16 MiB (16777216),
    // so the file size alone does not explain a refusal; the number of lines and the length of one
    // line must be caught as well.
    for (int i = 0; i < 4'000'000; ++i) lines += "y\n";
    WriteFile(dir_ / "lines.txt", lines);
    WriteFile(dir_ / "line.txt", std::string(16'000'000, 'a'));
    const std::string out = "outp=" + (dir_ / "out.gif").string();
    struct Bomb {
        const char* name;
        std::vector<std::string> arguments;
        test::Input input;
    };
    const Bomb bombs[] = {
        {"picture of 20000 x 20000 in 64 bytes", {"bimg=" + (dir_ / "bomb.bmp").string(), "text=Hi", out}, test::Input::Nothing},
        {"four million lines", {"file=" + (dir_ / "lines.txt").string(), out}, test::Input::Nothing},
        {"one line of sixteen million letters", {"file=" + (dir_ / "line.txt").string(), out}, test::Input::Nothing},
        {"endless standard input", {"file=/dev/stdin", out}, test::Input::Endless},
    };
    for (const Bomb& bomb : bombs) {
        const test::Outcome o = test::RunQuillon(bomb.arguments, dir_, bomb.input);
        EXPECT_EQ(o.exitCode, 1) << bomb.name << ": " << o.err;
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory and quarantine inflate every figure
        // The peak is in KiB, so the bound of 100 * 1024 is 100 MiB.
        EXPECT_LT(o.peakKiB, 100 * 1024) << bomb.name;
#endif
        std::printf("%s: peak %ld KiB\n", bomb.name, o.peakKiB);
        // No older output is planted in this test, so a refused request must leave no file at all.
        EXPECT_FALSE(fs::exists(dir_ / "out.gif"));
    }
}

}  // namespace
}  // namespace quillon
