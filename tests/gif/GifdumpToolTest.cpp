// The gifdump tool's interface, which other decoders are checked against: the raw frame files
// and the summary lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Paths.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Outcome RunGifdump(const std::string& arguments) {
    const fs::path tool = fs::path(BinaryDir()) / "tools" / "gifdump";
    if (!fs::exists(tool)) throw std::runtime_error("build the gifdump tool first: " + tool.string());
    const fs::path scratch = ProcessTempDir("quillon_gifdump_run");
    fs::create_directories(scratch);
    const std::string command = tool.string() + " " + arguments + " >" + (scratch / "out").string() + " 2>" +
                                (scratch / "err").string();
    const int status = std::system(command.c_str());
    Outcome outcome{WEXITSTATUS(status), ReadText(scratch / "out"), ReadText(scratch / "err")};
    fs::remove_all(scratch);
    return outcome;
}

const fs::path Corpus = fs::path(SharedDir()) / "corpus" / "wuffs";

TEST(GifdumpTool, RawFramesHoldTheIndicesAndTheActivePalette) {
    const fs::path gif = Corpus / "bricks-nodither.gif";
    if (!fs::exists(gif)) GTEST_SKIP() << "no shared corpus at " << Corpus;
    const fs::path out = ProcessTempDir("quillon_gifdump_raw");
    fs::remove_all(out);

    const Outcome run = RunGifdump("--raw " + gif.string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadText(out / "frame-0.idx"), ReadText(Corpus / "bricks-nodither.indexes"));
    // The corpus palette is 256 entries of blue, green, red, alpha.
    const std::string bgra = ReadText(Corpus / "bricks-nodither.palette");
    std::string rgb;
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) rgb += {bgra[i + 2], bgra[i + 1], bgra[i]};
    EXPECT_EQ(ReadText(out / "frame-0.pal"), rgb);
    EXPECT_FALSE(fs::exists(out / "frame-1.idx"));
    fs::remove_all(out);
}

TEST(GifdumpTool, SummaryShowsScreenFramesExtensionsAndWarnings) {
    const fs::path gif = Corpus / "artificial-gif" / "zero-width-frame.gif";
    if (!fs::exists(gif)) GTEST_SKIP() << "no shared corpus at " << Corpus;
    const Outcome run = RunGifdump(gif.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "version 89a\n"
              "screen 2x2, background 0, aspect 0\n"
              "global colours 4\n"
              "frame 0: 0,0 2x2, interlaced no, colours 4 global\n"
              "  warning: Image exceeds Logical Screen size\n");
}

TEST(GifdumpTool, ShowsAnExtensionOfAnUnknownLabel) {
    // A 1 x 1 GIF whose frame follows an extension of label 0x77 with one sub-block "abc".
    const std::string bytes("GIF89a\x01\0\x01\0\x80\0\0" "\0\0\0\xFF\xFF\xFF"
                            "\x21\x77\x03" "abc\0"
                            "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3B",
                            42);
    const fs::path gif = ProcessTempDir("quillon_gifdump_unknown.gif");
    std::ofstream(gif, std::ios::binary) << bytes;
    const Outcome run = RunGifdump(gif.string());
    fs::remove(gif);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "version 89a\n"
              "screen 1x1, background 0, aspect 0\n"
              "global colours 2\n"
              "frame 0: 0,0 1x1, interlaced no, colours 2 global\n"
              "  unknown extension 119: 1 sub-blocks, 3 bytes\n"
              "  warning: Unknown extension type\n");
}

TEST(GifdumpTool, ReaderErrorsGoToStandardErrorWithExitCodeOne) {
    const fs::path scratch = ProcessTempDir("quillon_gifdump_bad");
    fs::create_directories(scratch);
    const fs::path bad = scratch / "not-a-gif.gif";
    std::ofstream(bad) << "PNG and something else entirely";
    const Outcome run = RunGifdump(bad.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Invalid GIF signature\n");
    EXPECT_EQ(run.out, "");
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace quillon::test
