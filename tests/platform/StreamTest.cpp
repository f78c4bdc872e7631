/*
 * Exercises memory and file streams through writing, seeking and reading back, including the
 * exceptions for requests they cannot meet, and then checks how a string list splits text into
 * lines and joins them again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

TEST(MemoryStream, WritesReadsAndSeeks) {
    MemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Size(), 6);
    // From the end, 6 - 4 gives position 2, so the next two bytes are "cd".
    stream.Seek(-4, SeekOrigin::End);
    char two[2];
    stream.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    stream.SetPosition(4);
    stream.WriteBuffer("XYZ", 3);  // overwrites "ef" and grows by one
    EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "abcdXYZ");
    char rest[4];
    // The last write left the position at the end, 7: Read reports that as 0 bytes, while
    // ReadBuffer throws when it cannot fill the count.
    EXPECT_EQ(stream.Read(rest, 4), 0u);
    EXPECT_THROW(stream.ReadBuffer(rest, 1), ReadError);
    EXPECT_THROW(stream.Seek(-1, SeekOrigin::Begin), StreamError);
}

TEST(FileStream, RoundTripsAndReportsTheSystemReason) {
    const auto path = test::ProcessTempDir("quillon-stream-test.bin");
    {
        // The inner scope destroys the writer before the same path is opened for reading.
        FileStream out(path.string(), FileMode::Create);
        out.WriteBuffer("hello", 5);
    }
    FileStream in(path.string(), FileMode::OpenRead);
    EXPECT_EQ(in.Size(), 5);
    EXPECT_EQ(in.ReadByte(), 'h');
    EXPECT_THROW(in.WriteBuffer("x", 1), WriteError);
    std::filesystem::remove(path);

    try {
        FileStream missing("/nonexistent/dir/file.gif", FileMode::OpenRead);
        FAIL() << "opening a missing file succeeded";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(error.what(), platmsg::CannotOpenFile("/nonexistent/dir/file.gif", "No such file or directory."));
        EXPECT_STREQ(error.Kind(), "EFOpenError");
    }
}

TEST(StringList, SplitsAtEveryLineEnd) {
    StringList lines;
    // "\r\n" counts as one line end, so only "\n\n" makes an empty line, and the final end adds no
    // sixth.
    lines.SetText("one\r\ntwo\rthree\n\nfive\r\n");
    EXPECT_EQ(lines, (StringList{"one", "two", "three", "", "five"}));
    EXPECT_EQ(lines.Text(), "one\r\ntwo\r\nthree\r\n\r\nfive\r\n");
}

}  // namespace
}  // namespace quillon
