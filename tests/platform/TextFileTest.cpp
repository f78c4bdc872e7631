/*
 * Checks how raw bytes become lines of text, first in memory through TextLinesFromBytes with a
 * table of encodings and line endings, then through LoadTextFile on real paths. The file tests
 * write their own temporary file, load it and remove it again. Failures are checked by exception
 * type and by the exact text that the platmsg functions build.
 */
#include "platform/core/CoreMessages.h"
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Errors.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

struct TextCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Bytes with a NUL inside need the constructor that takes a length, since a plain literal
    // would be cut at the first NUL.
    std::string bytes;
    // Expected lines in UTF-8, whatever the input encoding; a final line break adds no empty line.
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
        TextCase{"empty", "", {}},
        // UTF-16 by its byte-order mark, either byte order; a pair of surrogates is one character,
        // a lone one the replacement character, and a NUL still ends the text.
        TextCase{"utf16_little_endian", std::string("\xFF\xFE" "o\0n\0\r\0\n\0\xE9\0", 12), {"on", "\xC3\xA9"}},
        TextCase{"utf16_big_endian", std::string("\xFE\xFF\0o\0n\0\n\x20\xAC", 10), {"on", "\xE2\x82\xAC"}},
        TextCase{"utf16_surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE\x3D\xD8x\0", 10),
                 {"\xF0\x9F\x98\x80\xEF\xBF\xBDx"}},
        TextCase{"utf16_nul_ends_text", std::string("\xFF\xFE" "a\0\0\0b\0", 8), {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsAFile) {
    const auto path = test::ProcessTempDir("quillon_textfile_test.txt");
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // load; binary mode keeps the "\r\n" as written.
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

TEST(TextFile, RefusesMoreBytesOrLinesThanItsLimits) {
    const auto path = test::ProcessTempDir("quillon_textfile_limits.txt");
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\nthree";  // 15 bytes, 3 lines
    // Both limits are inclusive: exactly 15 bytes and 3 lines still load.
    EXPECT_EQ(LoadTextFile(path.string(), {.MaxBytes = 15, .MaxLines = 3}).Count(), 3);
    // Each case sets one limit just below the file's measure and leaves the other at its default,
    // so the message shows which limit was hit.
    const struct {
        TextFileLimits limits;
        std::string message;
    } cases[] = {
        {{.MaxBytes = 14}, platmsg::TextFileTooLarge(path.string(), 14)},
        {{.MaxLines = 2}, platmsg::TextFileTooTall(path.string(), 2)},
    };
    for (const auto& c : cases) {
        try {
            LoadTextFile(path.string(), c.limits);
            // Unlike FAIL, this does not return, so the next case and the file's removal still
            // run.
            ADD_FAILURE() << c.message;
        } catch (const ReadError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    std::filesystem::remove(path);
}

// The device has no end, so the load has to stop while reading; its first byte is already NUL,
// which leaves no lines.
TEST(TextFile, EndlessDeviceStopsAtItsFirstNul) { EXPECT_TRUE(LoadTextFile("/dev/zero").Empty()); }

}  // namespace
}  // namespace quillon
