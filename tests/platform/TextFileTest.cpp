#include "platform/PlatformMessages.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    StringList lines;
};

class TextFileDecoding : public testing::TestWithParam<TextCase> {};

TEST_P(TextFileDecoding, GivesTheLines) { EXPECT_EQ(TextLinesFromBytes(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, TextFileDecoding,
    testing::Values(
        TextCase{"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        TextCase{"lone_cr_and_lf", "one\rtwo\nthree", {"one", "two", "three"}},
        TextCase{"blank_line_kept", "one\n\nthree\n", {"one", "", "three"}},
        TextCase{"nul_ends_text", std::string("one\ntwo\0three\nfour", 18), {"one", "two"}},
        TextCase{"utf8", "caf\xC3\xA9\n\xE6\x97\xA5", {"caf\xC3\xA9", "\xE6\x97\xA5"}},
        TextCase{"utf8_with_bom", "\xEF\xBB\xBFna\xC3\xAFve", {"na\xC3\xAFve"}},
        // 0xE9 alone is no UTF-8, so the whole file is read as Windows-1252.
        TextCase{"cp1252", "caf\xE9 \x80 \x93", {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"}},
        TextCase{"cp1252_undefined_byte", "\x81", {"\xC2\x81"}},
        // An overlong encoding of "/" is not valid UTF-8 either.
        TextCase{"overlong_is_cp1252", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        TextCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsAFile) {
    const auto path = test::ProcessTempDir("quillon_textfile_test.txt");
    std::ofstream(path, std::ios::binary) << "first\r\nsecond";
    EXPECT_EQ(LoadTextFile(path.string()), (StringList{"first", "second"}));
    std::filesystem::remove(path);
}

TEST(TextFile, MissingFileGivesTheOpenError) {
    const std::string name = "/nonexistent/quillon/lines.txt";
    try {
        LoadTextFile(name);
        FAIL() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(error.what(), platmsg::CannotOpenFile(name, "No such file or directory."));
    }
}

TEST(TextFile, EndlessDeviceStopsAtItsFirstNul) { EXPECT_TRUE(LoadTextFile("/dev/zero").Empty()); }

}  // namespace
}  // namespace quillon
