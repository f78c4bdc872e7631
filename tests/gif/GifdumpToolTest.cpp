// The gifdump tool's interface, which other decoders are checked against: the raw frame files
// and the summary lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// gifdump reads within the program's output pixel limit; its hint is the engine's (header only).
#include "engine/EngineMessages.h"
#include "gif/GIFMessages.h"
#include "tests/gif/DrawFixtures.h"
#include "tests/support/GifdumpRun.h"
#include "tests/support/Paths.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Outcome = GifdumpOutcome;

// Reference files shared between checkouts may be absent, so the tests that read them skip instead
// of failing.
const fs::path Corpus = fs::path(SharedDir()) / "corpus" / "wuffs";

// Compares the tool's index and palette files byte for byte with the corpus's reference files.
TEST(GifdumpTool, RawFramesHoldTheIndicesAndTheActivePalette) {
    const fs::path gif = Corpus / "bricks-nodither.gif";
    if (!fs::exists(gif)) GTEST_SKIP() << "no shared corpus at " << Corpus;
    const fs::path out = ProcessTempDir("quillon_gifdump_raw");
    // Clears leftovers of an earlier run, since a stale frame-1.idx would fail the check below
    // that only one frame was written.
    fs::remove_all(out);

    const Outcome run = RunGifdump("--raw " + gif.string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadText(out / "frame-0.idx"), ReadText(Corpus / "bricks-nodither.indexes"));
    // The corpus palette is 256 entries of blue, green, red, alpha.
    const std::string bgra = ReadText(Corpus / "bricks-nodither.palette");
    std::string rgb;
    // Reorders each group of four bytes to red, green, blue and drops the alpha: 10 20 30 FF
    // becomes 30 20 10. The bound i + 3 keeps an incomplete last group from being read past the
    // end.
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) rgb += {bgra[i + 2], bgra[i + 1], bgra[i]};
    EXPECT_EQ(ReadText(out / "frame-0.pal"), rgb);
    EXPECT_FALSE(fs::exists(out / "frame-1.idx"));
    fs::remove_all(out);
}

// The whole output is compared, so an extra or missing line fails too. The frame is expected to be
// listed at the screen's 2x2, with its warning indented beneath it.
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

// The length 42 is passed because the bytes contain zeros, at the first of which a plain C string
// would end. The literal is also split before "abc", as those letters are hex digits and would
// otherwise join the \x03 escape. The label 0x77 appears as 119 in the summary. The image data
// 0x44 0x01 holds three 3-bit codes, lowest bits first: 4 (clear), 0 (the pixel) and 5 (end).
TEST(GifdumpTool, ShowsAnExtensionOfAnUnknownLabel) {
    // A 1 x 1 GIF whose frame follows an extension of label 0x77 with one sub-block "abc".
    const std::string bytes("GIF89a\x01\0\x01\0\x80\0\0" "\0\0\0\xFF\xFF\xFF"
                            "\x21\x77\x03" "abc\0"
                            "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3B",
                            42);
    const fs::path gif = ProcessTempDir("quillon_gifdump_unknown.gif");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the tool opens it.
    std::ofstream(gif, std::ios::binary) << bytes;
    const Outcome run = RunGifdump(gif.string());
    // Removed before the assertions, because a failing ASSERT returns from the test at once.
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

// The message must be the only text on standard error, and standard output must stay empty.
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

// A 2 x 1 animation: frame 0 red and green with green transparent, frame 1 blue on the right.
fs::path WriteTwoFrameGif(const fs::path& folder) {
    // The second frame starts at column 1, exactly the pixel the first leaves transparent, so
    // composing up to frame 1 gives an opaque screen. The folder must already exist; the callers
    // create it.
    TestFrame first(0, 0, 2, 1, {0, 1}, {}, 1), second(1, 0, 1, 1, {2});
    const Bytes bytes = BytesOf({2, 1, {Red, Green, Blue, White}, {first, second}});
    const fs::path gif = folder / "two.gif";
    // Written in binary mode so that no byte is translated as a line ending.
    std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return gif;
}

TEST(GifdumpTool, PngHoldsTheScreenComposedUpToTheFrameWithTransparencyAsAlpha) {
    const fs::path scratch = ProcessTempDir("quillon_gifdump_png");
    fs::create_directories(scratch);
    const fs::path gif = WriteTwoFrameGif(scratch), png = scratch / "out.png";
    struct Row {
        // Begins with a space when not empty, since it is appended directly to the output path.
        std::string frameOption;
        std::vector<std::uint8_t> rgba;
    };
    // Leaving out --frame must give the same picture as --frame 0. There the second pixel is 0, 0,
    // 0, 0, as nothing has covered it; with frame 1 composed on top it becomes opaque blue.
    for (const Row& row : {Row{"", {255, 0, 0, 255, 0, 0, 0, 0}}, Row{" --frame 0", {255, 0, 0, 255, 0, 0, 0, 0}},
                           Row{" --frame 1", {255, 0, 0, 255, 0, 0, 255, 255}}}) {
        const Outcome run = RunGifdump("--png " + gif.string() + " " + png.string() + row.frameOption);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const RgbaPicture picture = ReadPng(png);
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 1);
        EXPECT_EQ(picture.rgba, row.rgba) << row.frameOption;
    }
    fs::remove_all(scratch);
}

// The frames' pixels together (2 + 1 here) are bounded by the program's output pixel limit, and
// the refusal names the variable that lifts it.
TEST(GifdumpTool, RefusesFramesPastThePixelLimitAndSaysHowToRaiseIt) {
    const fs::path scratch = ProcessTempDir("quillon_gifdump_limit");
    fs::create_directories(scratch);
    const fs::path gif = WriteTwoFrameGif(scratch);
    // Built from the message functions the program itself uses, so a change of wording there
    // doesn't break this test.
    const std::string refusal = gifmsg::OverPixelMemoryLimit(2, 1, 1, 2) + engmsg::RaisePixelLimit + "\n";
    // The limit is inclusive: 2 + 1 = 3 pixels are refused at 2 and accepted at 3. An empty error
    // text stands for success and exit code 0.
    for (const auto& [limit, err] : {std::pair<std::string, std::string>{"2", refusal}, {"3", ""}}) {
        const Outcome run = RunGifdump(gif.string(), "QUILLON_MAX_PIXELS=" + limit);
        EXPECT_EQ(run.exitCode, err.empty() ? 0 : 1) << limit;
        EXPECT_EQ(run.err, err) << limit;
    }
    fs::remove_all(scratch);
}

// The PNG's screen is as large as the file says, whatever its frames hold: a 100 x 100 screen of
// one 1 x 1 frame is refused below 10000 pixels, before the screen is made.
TEST(GifdumpTool, PngRefusesAScreenPastThePixelLimit) {
    const fs::path scratch = ProcessTempDir("quillon_gifdump_screen");
    fs::create_directories(scratch);
    const fs::path gif = scratch / "wide.gif", png = scratch / "out.png";
    // The only frame holds a single pixel, so the frames' total can't be what trips the limit;
    // only the 100 x 100 screen can.
    const Bytes bytes = BytesOf({100, 100, {Red, Green}, {TestFrame(0, 0, 1, 1, {0})}});
    std::ofstream(gif, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    // Spelled out in full here, apart from the hint at the end, so the sizes and the limit in the
    // message are checked as literal text.
    const std::string refusal =
        std::string("Image of 100 x 100 pixels is over the output pixel limit of 9999 pixels") + engmsg::RaisePixelLimit + "\n";
    // 100 x 100 is 10000 pixels, so 9999 is one too few and 10000 just enough.
    for (const auto& [limit, err] : {std::pair<std::string, std::string>{"9999", refusal}, {"10000", ""}}) {
        const Outcome run = RunGifdump("--png " + gif.string() + " " + png.string(), "QUILLON_MAX_PIXELS=" + limit);
        EXPECT_EQ(run.exitCode, err.empty() ? 0 : 1) << limit;
        EXPECT_EQ(run.err, err) << limit;
        // A refused run must leave no output file behind, and an accepted one must have written
        // it.
        EXPECT_EQ(fs::exists(png), err.empty()) << limit;
        fs::remove(png);
    }
    fs::remove_all(scratch);
}

// Two kinds of failure have their own exit codes: 1 when the arguments are well formed but the
// image lacks the frame, 2 when the command line itself is wrong.
TEST(GifdumpTool, PngRefusesMissingFramesAndBadFrameNumbers) {
    const fs::path scratch = ProcessTempDir("quillon_gifdump_png_bad");
    fs::create_directories(scratch);
    const fs::path gif = WriteTwoFrameGif(scratch), png = scratch / "out.png";
    struct Row {
        std::string arguments;
        int exitCode;
        std::string err;
    };
    const std::string files = gif.string() + " " + png.string();
    // Frames count from 0, so frame 2 of an image with 2 is the first that doesn't exist. The rows
    // with code 2 are a negative number, a word that isn't a number, a misspelt option and a
    // missing output path.
    for (const Row& row :
         {Row{"--png " + files + " --frame 2", 1, "gifdump: frame 2 does not exist; the image has 2\n"},
          Row{"--png " + files + " --frame -1", 2, ""}, Row{"--png " + files + " --frame x", 2, ""},
          Row{"--png " + files + " --frames 1", 2, ""}, Row{"--png " + gif.string(), 2, ""}}) {
        const Outcome run = RunGifdump(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.arguments;
        // An empty text here means the message isn't compared, not that standard error has to be
        // empty.
        if (!row.err.empty()) {
            EXPECT_EQ(run.err, row.err);
        }
        // All rows name the same output path or none, so a file written by one wrongly accepted
        // run would fail this check in the later rows as well.
        EXPECT_FALSE(fs::exists(png)) << row.arguments;
    }
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace quillon::test
