// What the program says when it refuses or changes a request: each case's exit code and its
// whole report on stderr, built from the message headers' constants.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "platform/image/ImageMessages.h"
#include "tests/app/RunQuillon.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A picture that cannot be read is reported on one line: the shared prefix, the full path with its
// closing quote, then the reason. Three cases differ only in their path and reason.
std::string Picture(const fs::path& path, const std::string& reason) {
    return std::string("quillon: ") + platmsg::CannotReadPicture + path.string() + "\": " + reason + " (EInvalidGraphic)\n";
}

// A PNG signature and header chunk of 4 x 4 grey pixels, then a data chunk that breaks off.
std::string CutPng() {
    // The length is given because the literal holds NUL bytes; without it the string would end
    // after the 8 signature bytes. The count is 8 for the signature, 25 for the header chunk and 9
    // for the start of the data chunk, which announces 32 bytes but carries one.
    return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x04\0\0\0\x04\x08\0\0\0\0\x8C\x9A\xC1\xA2\0\0\0\x20IDAT\x78", 42);
}

// Arguments and report are functions because the folder is known only when the test runs. The
// arguments function may also write the input files its request names, so the folder must exist
// before it is called.
struct Case {
    const char* name;
    std::function<std::vector<std::string>(const fs::path& dir)> arguments;
    int exitCode;
    std::function<std::string(const fs::path& dir)> report;  // the whole of stderr
};

const std::string Out(const fs::path& dir) { return "outp=" + (dir / "out.gif").string(); }

// Warnings alone leave the exit code at 0, a refused option gives 2 if the image is still written,
// and a file that cannot be read or created gives 1.
const Case Cases[] = {
    {"colour_code_with_no_hex_digits", [](const fs::path& d) { return std::vector<std::string>{"colr=$GGGGGG", "text=Hi", Out(d)}; }, 2,
     [](const fs::path&) { return std::string("quillon: ") + engmsg::BadHexCode + " - $GGGGGG\n"; }},
    {"batch_file_missing", [](const fs::path& d) { return std::vector<std::string>{"--batch", (d / "none.txt").string()}; }, 1,
     [](const fs::path& d) {
         return "quillon: Cannot open file \"" + (d / "none.txt").string() + "\". No such file or directory (EFOpenError)\n";
     }},
    {"transparency_with_a_picture", [](const fs::path& d) {
         return std::vector<std::string>{"text=Hi", "tran=true", "bimg=" + (d / "none.bmp").string(), Out(d)};
     }, 0,
     [](const fs::path& d) {
         return std::string("quillon: warning: ") + engmsg::NoTransparencyWithPicture + "\nquillon: warning: " +
                engmsg::PictureNotFound + (d / "none.bmp").string() + "\n";
     }},
    {"option_error_then_write_error",
     [](const fs::path& d) { return std::vector<std::string>{"SIZE=1", "text=Hi", "outp=" + (d / "no" / "x.gif").string()}; }, 1,
     [](const fs::path& d) {
         // Both errors are reported, the option first, and the failed write decides the exit code:
         // 1 here, where the bad option alone would give 2. The write fails because the folder
         // "no" is never made.
         return std::string("quillon: ") + engmsg::UnknownParameter + "SIZE\nquillon: Cannot create file \"" +
                (d / "no" / "x.gif").string() + "\". No such file or directory (EFCreateError)\n";
     }},
    {"picture_of_another_kind", [](const fs::path& d) {
         WriteFile(d / "picture.gif", "GIF89a\x01\0\x01\0\0\0\0;");
         return std::vector<std::string>{"text=Hi", "bimg=" + (d / "picture.gif").string(), Out(d)};
     }, 1,
     [](const fs::path& d) { return Picture(d / "picture.gif", platmsg::NotAPicture); }},
    {"picture_that_is_text", [](const fs::path& d) {
         WriteFile(d / "notes.txt", "root:x:0:0:root:/root:/bin/bash\n");
         return std::vector<std::string>{"text=Hi", "bimg=" + (d / "notes.txt").string(), Out(d)};
     }, 1,
     [](const fs::path& d) { return Picture(d / "notes.txt", platmsg::NotAPicture); }},
    // libpng's reason is in the one line, not on a line of its own.
    {"picture_cut_off", [](const fs::path& d) {
         WriteFile(d / "cut.png", CutPng());
         return std::vector<std::string>{"text=Hi", "bimg=" + (d / "cut.png").string(), Out(d)};
     }, 1,
     [](const fs::path& d) { return Picture(d / "cut.png", std::string(platmsg::Damaged) + "PNG " + platmsg::FileEndsEarly); }},
    {"combining_marks_cut", [](const fs::path& d) {
         // The letter is character 1 and the 40 two-byte marks are characters 2 to 41. The range
         // 32 to 41 in the report therefore counts characters, not bytes, and leaves the letter
         // and 30 marks before it.
         std::string text = "a";
         for (int i = 0; i < 40; ++i) text += "\xCC\x81";
         WriteFile(d / "marks.txt", text);
         return std::vector<std::string>{"file=" + (d / "marks.txt").string(), Out(d)};
     }, 0,
     [](const fs::path&) { return std::string("quillon: warning: ") + engmsg::CombiningMarksDropped + "line 1, characters 32 to 41\n"; }},
};

class ReportedMessages : public testing::TestWithParam<Case> {};

TEST_P(ReportedMessages, ExitCodeAndReport) {
    const Case& c = GetParam();
    // The case's name is part of the folder's, so no case sees files left by another.
    const fs::path dir = test::ProcessTempDir(std::string("quillon_messages_") + c.name);
    fs::create_directories(dir);
    const test::Outcome o = test::RunQuillon(c.arguments(dir), dir);
    // These checks do not stop the test when they fail, so the folder is still removed below.
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_EQ(o.err, c.report(dir));
    fs::remove_all(dir);
}

// The case's name becomes part of the test's name, so it must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, ReportedMessages, testing::ValuesIn(Cases), [](const auto& info) { return std::string(info.param.name); });

// A line measured only up to the largest side still shows its true width in the size error: as
// wide as eight lines of a third of its letters, less the borders those count eight times.
TEST(ReportedMessages, TheSizeErrorNamesTheTrueWidth) {
    const fs::path dir = test::ProcessTempDir("quillon_messages_width");
    fs::create_directories(dir);
    const test::Outcome small = test::RunQuillon({"size=4000", "text=WWW", Out(dir)}, dir);
    ASSERT_EQ(small.exitCode, 0) << small.err;
    std::ifstream gif(dir / "out.gif", std::ios::binary);
    const std::string header{std::istreambuf_iterator<char>(gif), std::istreambuf_iterator<char>()};
    ASSERT_GE(header.size(), 10u);
    // A GIF stores its width in bytes 6 and 7 and its height in bytes 8 and 9, low byte first:
    // 0x0C, 0x2B is 0x2B0C, or 11020. Without the casts, a byte from 0x80 up could turn negative
    // and spoil the upper bits.
    const int width = static_cast<unsigned char>(header[6]) | static_cast<unsigned char>(header[7]) << 8;
    const int height = static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8;
    const test::Outcome wide = test::RunQuillon({"size=4000", "text=" + std::string(24, 'W'), Out(dir)}, dir);
    EXPECT_EQ(wide.exitCode, 1);
    // The 24 letters are eight times three, and 20 pixels of the measured width are borders that
    // do not grow with the text. A small image 11020 wide would give 8 * 11000 + 20 = 88020. The
    // height stays that of one line.
    EXPECT_EQ(wide.err, "quillon: Image of " + std::to_string(8 * (width - 20) + 20) + " x " + std::to_string(height) +
                            " pixels is larger than a GIF can hold (65535 x 65535) (GIFException)\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
