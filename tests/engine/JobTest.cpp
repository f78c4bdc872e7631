/*
 * Runs whole jobs, from an option string to a GIF on disk or in memory, and checks the bytes, the
 * decoded pixels, the errors and warnings and the files left in the folder. A test usually sends
 * its options through Run, reads the file back with Bytes and lets giflib decode it, so the writer
 * is judged by an independent reader. Expected widths, and the heights of error images, are
 * measured with TextRenderer instead of being written down. The tests work in one folder that the
 * fixture creates and deletes around each of them, so a file found there comes from the running
 * test.
 */
#include "engine/Job.h"
#include "platform/core/CoreMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/EngineMessages.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "gif/GIFDefaults.h"
#include "platform/core/Errors.h"
#include "platform/core/ScopedValue.h"
#include "platform/text/TextRenderer.h"
#include "reduce/GIFException.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibColor;
using test::GiflibGif;

// Some tests count the entries of dir_ or expect it to be empty, so helpers must not leave files
// of their own there.
class JobTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Out(const char* name = "out.gif") const { return (dir_ / name).string(); }

    // Uses default settings and no caller's lines, so the option string alone decides the image.
    // Exceptions pass through to the test, which the tests of failing jobs rely on.
    static JobResult Run(const std::string& options) { return MakeGifFile(options, nullptr, JobSettings{}); }

    // A file that cannot be opened gives an empty vector, not an error, because the iterators of a
    // failed stream are at their end at once.
    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Pixels are stored row by row, so (3, 2) in a frame 50 wide is entry 2 * 50 + 3 = 103. The
    // frame must have a local table; at() throws for a position outside the pixels or an index
    // outside the table.
    static GiflibColor ColourAt(const GiflibGif& gif, int x, int y) {
        const auto& frame = gif.frames.at(0);
        return frame.localTable->colors.at(frame.pixels.at(static_cast<std::size_t>(y * frame.width + x)));
    }

    // 0xF9 labels the graphic control extension, and bit 0 of its first data byte says whether the
    // transparent index counts. An extension without that bit is therefore no transparency.
    static bool HasTransparency(const GiflibGif& gif) {
        for (const auto& extension : gif.frames.at(0).extensions) {
            if (extension.label == 0xF9 && !extension.blocks.empty() && (extension.blocks[0].at(0) & 1)) return true;
        }
        return false;
    }

    // The size of the error image: the usage block and one message line (plus extra lines)
    // in "courier" 10 with the given border.
    static std::pair<int, int> ErrorImageSize(int extraLines, int border, bool bold, const std::string& widest) {
        TextRenderer renderer;
        Font font;
        font.Name = "courier";
        font.Size = 10;
        font.Style.Bold = bold;
        renderer.SetFont(font);
        // Six lines are the five of the usage block and the message. With two extra lines and a
        // border of 10 the height is 8 line heights + 20, as the border counts on both sides.
        return {renderer.TextWidth(widest) + 2 * border, (6 + extraLines) * renderer.TextHeight() + 2 * border};
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_job_test");
};

TEST_F(JobTest, OneRequestFromOptionsToGifFile) {
    EXPECT_FALSE(Run("colr='red' back='white' text='Hello' outp='" + Out() + "' ").Errors.Any);
    const std::vector<std::uint8_t> bytes = Bytes(Out());
    // The checks below read up to byte 13 + 10 + 768 = 791: the header and screen descriptor, the
    // image descriptor, and 256 table entries of three bytes. A shorter file must stop the test
    // here, before the vector is read past its end.
    ASSERT_GT(bytes.size(), 800u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    EXPECT_EQ(bytes[10], 0x77);       // no global table, colour resolution 8 bits, table size field 7
    EXPECT_EQ(bytes[13], 0x2C);       // the image descriptor follows the screen directly
    EXPECT_EQ(bytes[13 + 9], 0x87);   // a local table of 256 entries
    EXPECT_EQ(bytes[13 + 10 + 768], 8);  // minimum code size

    const GiflibGif gif = DecodeWithGiflib(bytes);
    ASSERT_EQ(gif.frames.size(), 1u);
    const auto& frame = gif.frames[0];
    TextRenderer renderer;
    Font font;
    renderer.SetFont(font);
    // The options name no font, so a default Font must measure the same as the job's text. The 20
    // is the default border of 10 on both sides.
    EXPECT_EQ(frame.width, renderer.TextWidth("Hello") + 20);
    EXPECT_EQ(frame.height, 19 + 20);
    ASSERT_TRUE(frame.localTable);
    EXPECT_EQ(frame.localTable->colors.size(), 256u);
    int red = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const GiflibColor c = ColourAt(gif, x, y);
            // Red over white: antialiased edges are blends, so red stays full and green equals blue.
            ASSERT_EQ(c.red, 255);
            // Red and white differ only in green and blue, and by the same amount, so a blend of
            // the two keeps green equal to blue.
            ASSERT_EQ(c.green, c.blue);
            // The quantizer may fold white with its nearest blends into one entry close to white.
            if (x < 10 || y < 10 || x >= frame.width - 10 || y >= frame.height - 10) {
                ASSERT_GE(c.green, 240);
            }
            // The comparison adds 0 or 1, so this counts pixels that are nearly pure red. Without
            // the count below, an image with no text at all would pass the loop.
            red += c.green < 16;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_FALSE(HasTransparency(gif));
}

TEST_F(JobTest, ErrorImageKeepsBoldAndBorderAndShowsTheLastMessage) {
    // Two errors occur: SIZE is unknown because keys are case-sensitive, and pink is no accepted
    // colour. The later one is reported, while bold and border, read before both, still shape the
    // error image.
    EXPECT_EQ(Run("text='Hi' bold='true' bord='40' SIZE='1' colr='pink' outp='" + Out() + "' ").Errors.Message,
              engmsg::BadColour);
    const GiflibGif gif = DecodeWithGiflib(Bytes(Out()));
    // The third usage line is the widest one in the image, so it alone sets the expected width.
    const auto [width, height] = ErrorImageSize(0, 40, true, UsageLines()[2]);
    EXPECT_EQ(gif.frames[0].width, width);
    EXPECT_EQ(gif.frames[0].height, height);
    EXPECT_EQ(ColourAt(gif, 0, 0), (GiflibColor{0, 0, 0}));
}

TEST_F(JobTest, UnknownKeyShowsTheUsageInsteadOfTheText) {
    EXPECT_EQ(Run("text='Hello' xxxx='1' outp='" + Out() + "' ").Errors.Message,
              std::string(engmsg::UnknownParameter) + "xxxx");
    const GiflibGif gif = DecodeWithGiflib(Bytes(Out()));
    const auto [width, height] = ErrorImageSize(0, 10, false, UsageLines()[2]);
    EXPECT_EQ(gif.frames[0].height, height);
    EXPECT_EQ(gif.frames[0].width, width);
}

TEST_F(JobTest, FileLinesComeBeforeTheUsageBlock) {
    const std::string lines = (dir_ / "lines.txt").string();
    std::ofstream(lines) << "first\nsecond\n";
    Run("file='" + lines + "' nope='1' outp='" + Out() + "' ");
    const GiflibGif gif = DecodeWithGiflib(Bytes(Out()));
    // Only the height is compared, so the widest line is passed as an empty string. The two lines
    // of the file must add exactly two line heights to the usage block and message.
    EXPECT_EQ(gif.frames[0].height, ErrorImageSize(2, 10, false, "").second);
}

TEST_F(JobTest, BlackOnBlackBecomesColourOne) {
    // The named colours stay exact, so the corner shows the background as it was drawn.
    Run("colr='black' back='black' text='Hi' outp='" + Out() + "' ");
    // When text and background are equal the background moves by one step of red, here from 0 to 1
    // and below from 0x10 to 0x11. That keeps the two colours distinct.
    EXPECT_EQ(ColourAt(DecodeWithGiflib(Bytes(Out())), 0, 0), (GiflibColor{1, 0, 0}));
    Run("colr='$102030' back='$102030' text='Hi' outp='" + Out() + "' ");
    EXPECT_EQ(ColourAt(DecodeWithGiflib(Bytes(Out())), 0, 0), (GiflibColor{0x11, 0x20, 0x30}));
}

TEST_F(JobTest, TransparencyOnlyWithoutBevel) {
    struct Case {
        const char* options;
        bool transparent;
    };
    // At 400 points the antialiased edges give every blend of lime and black: the reduced image
    // uses all 256 entries, and one of them must still make way for the transparent background.
    const Case cases[] = {{"tran='true' text='Hi' ", true},
                          {"tran='true' size='400' text='Hello' ", true},
                          {"tran='true' butn='true' text='Hi' ", false}};
    for (const Case& c : cases) {
        // The parentheses make the right side a std::string first; without them two plain
        // character pointers would be added, which does not compile.
        Run(c.options + ("outp='" + Out() + "' "));
        const GiflibGif gif = DecodeWithGiflib(Bytes(Out()));
        ASSERT_EQ(HasTransparency(gif), c.transparent) << c.options;
        if (!c.transparent) continue;
        const auto& frame = gif.frames.at(0);
        // The fourth byte of the graphic control block is the transparent index. Reading extension
        // 0 assumes that this block is the frame's first extension.
        const std::uint8_t t = frame.extensions.at(0).blocks.at(0).at(3);
        EXPECT_EQ(frame.pixels.front(), t) << c.options << ": the corner is background";
        EXPECT_EQ(frame.pixels.back(), t) << c.options;
        int lime = 0;
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            // The index is tested before the colour because the transparent entry also has a
            // colour in the table, and a match there would count background as text. Lime is the
            // text colour when the options name none.
            lime += frame.pixels[i] != t && frame.localTable->colors.at(frame.pixels[i]) == GiflibColor{0, 255, 0};
        }
        EXPECT_GT(lime, 0) << c.options << ": the text stays opaque";
    }
}

TEST_F(JobTest, TextThatIsNotUtf8IsReadAsWindows1252) {
    struct Case {
        const char* bytes;
        const char* text;  // the same text in UTF-8, from the code page's table
    };
    // The first three byte strings are not valid UTF-8 and must be converted; the last one is
    // valid and must stay as it is. A hex escape takes in every hex digit after it, so a new case
    // with such a letter next needs a split literal.
    const Case cases[] = {{"caf\xE9", "caf\u00E9"},
                          {"\x80 5 \x93quoted\x94", "\u20AC 5 \u201Cquoted\u201D"},
                          {"na\xEFve\r\n\xC0 la carte", "na\u00EFve\r\n\u00C0 la carte"},
                          {"d\xC3\xA9j\xC3\xA0 UTF-8", "d\u00E9j\u00E0 UTF-8"}};
    for (const Case& c : cases) {
        Run(std::string("text='") + c.bytes + "' outp='" + Out("bytes.gif") + "' ");
        Run(std::string("text='") + c.text + "' outp='" + Out("text.gif") + "' ");
        // Comparing whole files covers size, palette and pixels at once. The two jobs differ only
        // in the text bytes and the output name, and the name must not show in the GIF.
        EXPECT_EQ(Bytes(Out("bytes.gif")), Bytes(Out("text.gif"))) << c.text;
    }
}

TEST_F(JobTest, WarningsGoToTheContextAsTheyComeAndIntoTheResult) {
    const std::string missing = (dir_ / "missing.bmp").string();
    std::vector<std::string> told;
    JobContext context;
    // The handler writes into told by reference, so told has to outlive the job.
    context.Warnings = [&told](const std::string& message) { told.push_back(message); };
    const JobResult result =
        MakeGifFile("bimg='" + missing + "' text='Hi' outp='" + Out() + "' ", nullptr, JobSettings{}, context);
    // A missing picture is only a warning: the job goes on, and the one message must reach the
    // handler and the result alike, with the path appended.
    const std::vector<std::string> expected{engmsg::PictureNotFound + missing};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(result.Warnings, expected);
    // A job without a handler still keeps its warnings.
    EXPECT_EQ(Run("bimg='" + missing + "' text='Hi' outp='" + Out() + "' ").Warnings, expected);
}

TEST_F(JobTest, RendersIntoMemoryWithoutTouchingTheFileSystem) {
    // The name lies inside dir_ on purpose: if MakeGif wrote the file after all, the folder would
    // no longer be empty.
    const std::string nowhere = Out("memory.gif");
    const ParsedOptions parsed = ParseJobOptions("colr='red' back='white' text='Hello' outp='" + nowhere + "' ",
                                                 nullptr, JobSettings{});
    const JobResult inMemory = MakeGif(parsed.Request, JobContext{}, parsed.Errors);
    EXPECT_EQ(inMemory.OutputName, nowhere);
    // This has to come before the Run below, which puts a file into the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    // The bytes are the very file the command line writes.
    Run("colr='red' back='white' text='Hello' outp='" + Out() + "' ");
    EXPECT_EQ(inMemory.Gif, Bytes(Out()));
    EXPECT_EQ(DecodeWithGiflib(inMemory.Gif).frames.size(), 1u);
}

TEST_F(JobTest, CallersLinesAndSettings) {
    // The caller's lines stand in for the text value.
    const StringList lines{"one", "two"};
    const JobResult result =
        MakeGifFile("text='not drawn' outp='" + Out() + "' ", &lines, JobSettings{"", true, true, 3, JustifyRight, {}, {}});
    EXPECT_FALSE(result.Errors.Any);
    const GiflibGif gif = DecodeWithGiflib(Bytes(Out()));
    // Two lines of 19 and the borders give 58. Had the text value been drawn instead, one line
    // would give 39.
    EXPECT_EQ(gif.frames[0].height, 2 * 19 + 20);
    EXPECT_EQ(ColourAt(gif, 0, 5), (GiflibColor{0, 0, 0}));  // pressed: the left edge turns black
}

TEST_F(JobTest, WithoutOutputNameTheFileGoesIntoTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    Run("text='Hi' ");
    // The current folder belongs to the whole process, so it is put back before TearDown deletes
    // dir_ and before other tests use relative paths.
    std::filesystem::current_path(before);
    EXPECT_EQ(DecodeWithGiflib(Bytes(Out("QuillonError.gif"))).frames.size(), 1u);
}

TEST_F(JobTest, FailingJobLeavesTheExistingFileAndNoLeftovers) {
    std::ofstream(Out()) << "previous";
    const std::string notAPicture = (dir_ / "picture.bmp").string();
    std::ofstream(notAPicture) << "not a picture";
    // The three jobs fail at different points: converting a number, loading the picture, and
    // making the GIF. In the last, borders of 40000 on both sides make 80000 pixels, above the
    // 65535 that a GIF's 16-bit sizes can hold.
    EXPECT_THROW(Run("bord='ten' text='Hi' outp='" + Out() + "' "), ConvertError);
    EXPECT_THROW(Run("bimg='" + notAPicture + "' text='Hi' outp='" + Out() + "' "), InvalidGraphic);
    EXPECT_THROW(Run("text='Hi' bord='40000' outp='" + Out() + "' "), GIFException);
    const auto bytes = Bytes(Out());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "previous");
    // The two entries are the old output and the fake picture; a temporary file left by one of the
    // failed jobs would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 2);
}

TEST_F(JobTest, OutputThatCannotBeCreatedIsThePlatformError) {
    // The exception is caught by hand because its text is checked as well: it must name the full
    // path and the system's reason. The missing parent folder is not created for the caller.
    try {
        Run("text='Hi' outp='" + (dir_ / "missing" / "out.gif").string() + "' ");
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  platmsg::CannotCreateFile((dir_ / "missing" / "out.gif").string(), "No such file or directory."));
    }
}

}  // namespace
}  // namespace quillon
