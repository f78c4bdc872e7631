/*
 * Builds GIF byte streams by hand, loads them through TGIFImage and compares frames, pixels,
 * extensions, warnings, stream position and progress notices with what the reader must give. Small
 * helpers assemble the bytes, and ShapesOf flattens a loaded image into comparable values. Two
 * tables split the unusual input: Tolerated cases must load with exactly their warnings, while
 * Refused cases must throw GIFException, keep the frames already finished and put the stream back.
 * The tests after them cover extension contents, writing back, pixel memory limits and the
 * prefixes of a good file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/GIFDefaults.h"
#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFUnknownExtension.h"
#include "reduce/GIFException.h"
#include "tests/gif/GifBytes.h"
#include "tests/support/GiflibDecode.h"

namespace quillon::test {
namespace {

// The GIF trailer, the one byte that ends the data stream.
const Bytes Trailer = {0x3B};

// A frame of width x 1 whose pixels are the given values (below 4).
Bytes FrameBytes(std::uint16_t left, std::uint16_t top, const std::vector<unsigned>& values, std::uint8_t packed = 0) {
    // With packed at 0 the descriptor announces no local table and no interlacing, so the values
    // index the global table.
    return Join({DescriptorBytes(left, top, static_cast<std::uint16_t>(values.size()), 1, packed), LiteralData(values)});
}

// Drops the leading 0x2C, so that a case can put another byte where the reader expects the image
// separator. The frame must not be empty, because begin() + 1 would then pass the end.
Bytes WithoutSeparator(const Bytes& frame) { return Bytes(frame.begin() + 1, frame.end()); }

// Neither blockSize nor subBlocks is checked or completed. The caller states a size that fits the
// block, or a wrong one on purpose, and writes the length bytes and the closing 0 of the
// sub-blocks itself.
Bytes ApplicationBytes(std::uint8_t blockSize, const std::string& block, const Bytes& subBlocks) {
    Bytes bytes = {0x21, 0xFF, blockSize};
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), subBlocks.begin(), subBlocks.end());
    return bytes;
}

// What a test compares of one loaded frame. The numbers are those the frame holds after loading,
// which can differ from the file: a descriptor of 0 x 5 on the 3 x 2 screen is expected as 3 x 2.
struct FrameShape {
    std::uint16_t left, top, width, height;
    int extensions;
    Bytes pixels;  // empty: the frame has no image
    bool operator==(const FrameShape&) const = default;
};

// Lets googletest print a mismatch readably. The pixels are converted to int because a stream
// would print 8-bit values as characters.
std::ostream& operator<<(std::ostream& out, const FrameShape& f) {
    out << f.left << ',' << f.top << ' ' << f.width << 'x' << f.height << " ext " << f.extensions << " pixels";
    for (const auto p : f.pixels) out << ' ' << int(p);
    return out;
}

std::vector<FrameShape> ShapesOf(const TGIFImage& image) {
    std::vector<FrameShape> shapes;
    for (int i = 0; i < image.Frames.Count(); ++i) {
        const TGIFSubImage& f = *image.Frames.Frame(i);
        // The pixels are copied as one flat run of PixelDataSize bytes, row after row. A frame
        // that holds only extensions must report a size of 0, which makes the range empty and
        // matches the {} in the tables.
        shapes.push_back({f.Left(), f.Top(), f.Width(), f.Height(), f.ExtensionList.Count(),
                          Bytes(f.PixelData.get(), f.PixelData.get() + f.PixelDataSize)});
    }
    return shapes;
}

// One input that must load. The warnings are the complete list in the order of their arrival, so a
// missing, additional or swapped one fails the case.
struct LoadCase {
    const char* name;
    Bytes bytes;
    std::vector<FrameShape> frames;
    std::vector<std::string> warnings;
};

class Tolerated : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Tolerated, LoadsWithTheseFramesAndWarnings) {
    const LoadCase& c = GetParam();
    Loaded loaded;
    LoadInto(loaded, c.bytes);
    EXPECT_EQ(ShapesOf(loaded.image), c.frames);
    EXPECT_EQ(loaded.warnings, c.warnings);
}

// A 3 x 2 screen followed by its global colour table. The Refused cases depend on this layout: the
// first 10 bytes end inside the 13 bytes of header and screen descriptor, and dropping the last
// byte cuts the table.
const Bytes Screen = ScreenBytes(3, 2);
const Bytes Comment = CommentBytes({"hi"});

// Extensions with no image after them become a frame of their own, 0 x 0 and without pixels. The
// zero-width frame grows to 3 x 2 at left 1, so it reaches column 4 of a 3-column screen and is
// warned about. The 0x99 after a comment stands in the separator's place, so the descriptor that
// follows is still read. In the truncated data 0x4C gives, in 3-bit codes from the low end, 4
// (clear) and 1 (a pixel); the two bits left make no code, so the other pixels stay 0.
INSTANTIATE_TEST_SUITE_P(
    StreamReader, Tolerated,
    ::testing::Values(
        LoadCase{"FourBytesBeforeTheSignature", Join({{0, 0, 1, 7}, Screen, FrameBytes(0, 0, {1, 2}), Trailer}),
                 {{0, 0, 2, 1, 0, {1, 2}}}, {}},
        LoadCase{"LowerCaseSignatureAndAnyVersion",
                 Join({ScreenBytes(3, 2, 2, "gif12z"), FrameBytes(0, 0, {3}), Trailer}), {{0, 0, 1, 1, 0, {3}}}, {}},
        LoadCase{"ZeroBytesBetweenFrames", Join({Screen, FrameBytes(0, 0, {1}), {0, 0}, FrameBytes(1, 1, {2}), Trailer}),
                 {{0, 0, 1, 1, 0, {1}}, {1, 1, 1, 1, 0, {2}}}, {}},
        LoadCase{"ExtensionsRightBeforeTheTrailer",
                 Join({Screen, Comment, FrameBytes(0, 0, {1}), Comment, Comment, Trailer}),
                 {{0, 0, 1, 1, 1, {1}}, {0, 0, 0, 0, 2, {}}}, {}},
        LoadCase{"ZeroWidthFrameTakesTheScreenSize",
                 Join({Screen, DescriptorBytes(1, 0, 0, 5), LiteralData({1, 2, 3, 0, 3, 2}), Trailer}),
                 {{1, 0, 3, 2, 0, {1, 2, 3, 0, 3, 2}}}, {gifmsg::ImageExceedsScreen}},
        LoadCase{"FrameBeyondTheScreen", Join({ScreenBytes(1, 1), FrameBytes(7, 9, {1, 2, 3}), Trailer}),
                 {{7, 9, 3, 1, 0, {1, 2, 3}}}, {}},
        LoadCase{"MissingTrailer", Join({Screen, FrameBytes(0, 0, {2})}), {{0, 0, 1, 1, 0, {2}}}, {}},
        LoadCase{"UnknownBlockEndsTheFrames",
                 Join({Screen, FrameBytes(0, 0, {2}), {0x99}, FrameBytes(0, 0, {1}), Trailer}),
                 {{0, 0, 1, 1, 0, {2}}},
                 // The trailer check then reads the byte before the unknown block.
                 {gifmsg::UnknownBlockType, gifmsg::InvalidTrailer}},
        LoadCase{"InvalidIntroducerEndsTheExtensions",
                 Join({Screen, Comment, {0x99}, WithoutSeparator(FrameBytes(0, 0, {1})), Trailer}),
                 {{0, 0, 1, 1, 1, {1}}}, {gifmsg::InvalidExtensionIntroducer}},
        LoadCase{"TruncatedImageDataKeepsTheFillValue",
                 Join({Screen, DescriptorBytes(0, 0, 3, 1), {2, 9, 0x4C}}), {{0, 0, 3, 1, 0, {1, 0, 0}}},
                 {gifmsg::PrematureEnd}}),
    [](const auto& info) { return std::string(info.param.name); });

// One input that must throw. framesKept counts the frames still in the image afterwards: those
// finished before the fault, without the one being read.
struct FailCase {
    const char* name;
    Bytes bytes;
    const char* message;
    int framesKept;
};

class Refused : public ::testing::TestWithParam<FailCase> {};

TEST_P(Refused, FailsWithItsMessageAndReturnsTheStreamToWhereLoadingStarted) {
    const FailCase& c = GetParam();
    TGIFImage image;
    // Three bytes ahead of the GIF make the starting position 3, so a reader that simply rewinds
    // to 0 does not pass for one that returns to where it began.
    const Bytes lead = {0xEE, 0xEE, 0xEE};
    MemoryStream stream(Join({lead, c.bytes}));
    stream.SetPosition(static_cast<std::int64_t>(lead.size()));
    try {
        image.LoadFromStream(stream);
        ADD_FAILURE() << "loaded";
    } catch (const GIFException& error) {
        // Compares the text; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), c.message);
    }
    // These checks also run after ADD_FAILURE, which records the failure without leaving the test.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(lead.size()));
    EXPECT_EQ(image.Frames.Count(), c.framesKept);
}

// The packed byte 0x81 announces a local table of 4 colours, 12 bytes, of which 3 follow. The loop
// sub-block {2, 1, 5} has one byte after its id 1 where the count takes two, and {4, 2, 5, 0, 0}
// has three after its id 2 where the hint takes four. In the last case the code size is 2, so code
// 4 clears the table, 5 ends the data and 6 is the first free entry: the codes 4, 6, 0, 6 use
// entry 6 before anything has defined it. The frame finished before it stays.
INSTANTIATE_TEST_SUITE_P(
    StreamReader, Refused,
    ::testing::Values(
        FailCase{"EmptyStream", {}, gifmsg::PrematureEnd, 0},
        FailCase{"NotAGIF", Join({ScreenBytes(3, 2, 2, "GIX89a"), FrameBytes(0, 0, {1})}), gifmsg::InvalidSignature, 0},
        FailCase{"CutScreenDescriptor", Bytes(Screen.begin(), Screen.begin() + 10), gifmsg::PrematureEnd, 0},
        FailCase{"CutGlobalTable", Bytes(Screen.begin(), Screen.end() - 1), gifmsg::PrematureEnd, 0},
        FailCase{"CutImageDescriptor", Join({Screen, FrameBytes(0, 0, {1}), {0x2C, 0, 0, 1}}), gifmsg::PrematureEnd,
                 1},
        FailCase{"CutLocalTable", Join({Screen, DescriptorBytes(0, 0, 1, 1, 0x81), {1, 2, 3}}),
                 gifmsg::PrematureEnd, 0},
        FailCase{"ApplicationCutAfterItsLabel", Join({Screen, {0x21, 0xFF}}), gifmsg::UnknownExtension, 0},
        FailCase{"ApplicationBlockOfNineBytes", Join({Screen, ApplicationBytes(9, "NETSCAPE2", {0})}),
                 gifmsg::UnsupportedAppBlockSize, 0},
        FailCase{"LoopSubBlockShorterThanTheCount",
                 Join({Screen, ApplicationBytes(11, "NETSCAPE2.0", {2, 1, 5, 0})}), gifmsg::InvalidData, 0},
        FailCase{"BufferSubBlockShorterThanTheHint",
                 Join({Screen, ApplicationBytes(11, "NETSCAPE2.0", {4, 2, 5, 0, 0, 0})}), gifmsg::InvalidData, 0},
        FailCase{"CutCommentLine", Join({Screen, {0x21, 0xFE, 5, 'a', 'b'}}), gifmsg::PrematureEnd, 0},
        FailCase{"CutPlainTextBlock", Join({Screen, {0x21, 0x01, 12, 0, 0}}), gifmsg::PrematureEnd, 0},
        FailCase{"CutApplicationBlock", Join({Screen, {0x21, 0xFF, 11, 'N', 'E'}}), gifmsg::PrematureEnd, 0},
        FailCase{"CutUnknownApplicationSubBlock", Join({Screen, ApplicationBytes(11, "SOMEAPP1.00", {4, 1, 2})}),
                 gifmsg::PrematureEnd, 0},
        FailCase{"LoopingTableInTheSecondFrame",
                 Join({Screen, FrameBytes(0, 0, {1}), DescriptorBytes(0, 0, 9, 9),
                       ImageData(2, CodePacker().Add(4, 3).Add(6, 3).Add(0, 3).Add(6, 3).Packed())}),
                 gifmsg::CircularTableEntry, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Finds an extension by frame and position and insists on its class. It throws because the ASSERT
// macros work only in functions returning void; googletest reports the exception as a failure of
// the calling test. The reference points into the image, so it must not outlive the extension
// there.
template <typename Extension>
const Extension& ExtensionAt(const TGIFImage& image, int frame, int index) {
    const auto* extension = dynamic_cast<const Extension*>(image.Frames.Frame(frame)->ExtensionList.Extension(index));
    if (!extension) throw std::runtime_error("extension " + std::to_string(index) + " is of another class");
    return *extension;
}

TEST(StreamReader, ReadsEveryExtensionKind) {
    // After the size byte 12 come four 16-bit values, low byte first (1, 2, 30 and 8), and four
    // single bytes (6, 8, 1 and 0), then one text sub-block of 3 characters and the closing 0.
    const Bytes plainText = {0x21, 0x01, 12, 1, 0, 2, 0, 30, 0, 8, 0, 6, 8, 1, 0, 3, 'a', 'b', 'c', 0};
    Loaded loaded;
    // The order here fixes the indices 0 to 5 used below. All six extensions come before the one
    // image and therefore belong to frame 0.
    LoadInto(loaded, Join({Screen, CommentBytes({"ab", "cd"}), plainText, ControlBytes(true, 2, 500),
                           ApplicationBytes(11, "NETSCAPE2.0", {3, 1, 5, 0, 5, 2, 0x10, 0x20, 0, 0, 2, 7, 9, 0}),
                           ApplicationBytes(11, "ANIMEXTS1.0", {3, 1, 0, 1, 0}),
                           ApplicationBytes(11, "SOMEAPP1.00", {2, 'x', 'y', 1, 'z', 0}), FrameBytes(0, 0, {1}),
                           Trailer}));
    ASSERT_EQ(loaded.image.Frames.Count(), 1);
    const TGIFSubImage& frame = *loaded.image.Frames.Frame(0);
    ASSERT_EQ(frame.ExtensionList.Count(), 6);

    EXPECT_EQ(ExtensionAt<TGIFCommentExtension>(loaded.image, 0, 0).CommentLines, (StringList{"ab", "cd"}));
    const auto& text = ExtensionAt<TGIFPlainTextExtension>(loaded.image, 0, 1);
    // TextBlock keeps the size byte in front of the 12 bytes it announces, hence 13 entries.
    EXPECT_EQ(text.TextBlock, (std::array<std::uint8_t, 13>{12, 1, 0, 2, 0, 30, 0, 8, 0, 6, 8, 1, 0}));
    EXPECT_EQ(text.PlainTextLines, StringList{"abc"});
    const auto& control = ExtensionAt<TGIFGraphicControlExtension>(loaded.image, 0, 2);
    // The frame's shortcut must point to the very object in its list, not to an equal copy.
    EXPECT_EQ(frame.ControlExtension, &control);
    EXPECT_TRUE(frame.HasTransparency);
    EXPECT_EQ(control.TransparentIndex(), 2);
    // 500 is 0x01F4, so both bytes of the delay have to be read.
    EXPECT_EQ(control.FrameDelay(), 500);
    // Sub-blocks 1 (count), 2 (buffer size) and an unknown 7, which is skipped.
    const auto& loop = ExtensionAt<TGIFAppExtNSLoop>(loaded.image, 0, 3);
    EXPECT_EQ(loop.LoopCount, 5);
    // The four bytes 0x10, 0x20, 0, 0 are read low byte first and give 0x00002010.
    EXPECT_EQ(loop.BufferSizeHint, 0x2010);
    // ANIMEXTS1.0 is read by the same class as NETSCAPE2.0. Its count bytes 0 and 1 mean 0 + 1 *
    // 256; in the opposite order they would give 1.
    EXPECT_EQ(ExtensionAt<TGIFAppExtNSLoop>(loaded.image, 0, 4).LoopCount, 256);
    const auto& unknown = ExtensionAt<TGIFUnknownAppExtension>(loaded.image, 0, 5);
    EXPECT_EQ(std::string(unknown.Identity.begin(), unknown.Identity.end()), "SOMEAPP1.00");
    ASSERT_EQ(unknown.DataBlocks.size(), 2u);
    // Each sub-block stays a separate block without its length byte, so the original division can
    // be written again.
    EXPECT_EQ(unknown.DataBlocks[0]->BlockBytes, (Bytes{'x', 'y'}));
    EXPECT_EQ(unknown.DataBlocks[1]->BlockBytes, (Bytes{'z'}));
    EXPECT_TRUE(loaded.warnings.empty());
}

TEST(StreamReader, KeepsAnExtensionOfAnUnknownLabelAndWritesItBack) {
    // Label 0x77 is no GIF89a extension; its sub-blocks "abc" and "z" must survive a load and a save.
    const Bytes unknownBlock = {0x21, 0x77, 3, 'a', 'b', 'c', 1, 'z', 0};
    Loaded loaded;
    LoadInto(loaded, Join({Screen, Comment, unknownBlock, FrameBytes(0, 0, {1, 2}), Trailer}));
    // For an unknown label this message is a warning and loading goes on, whereas an application
    // extension cut right after its label fails with the same message.
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{gifmsg::UnknownExtension});
    ASSERT_EQ(loaded.image.Frames.Count(), 1);
    EXPECT_EQ(ShapesOf(loaded.image)[0].pixels, (Bytes{1, 2}));
    const auto& unknown = ExtensionAt<TGIFUnknownExtension>(loaded.image, 0, 1);
    EXPECT_EQ(unknown.Label, 0x77);
    ASSERT_EQ(unknown.DataBlocks.size(), 2u);
    EXPECT_EQ(unknown.DataBlocks[1]->BlockBytes, Bytes{'z'});

    MemoryStream saved;
    loaded.image.SaveToStream(saved);
    const Bytes& bytes = saved.Bytes();
    // Searching for the whole run proves that the label, the split into 3 and 1 bytes and the
    // closing 0 are all written unchanged.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), unknownBlock.begin(), unknownBlock.end()), bytes.end());
    // giflib, reading what we wrote, finds the block before the frame with the same sub-blocks.
    const GiflibGif reference = DecodeWithGiflib(bytes);
    ASSERT_EQ(reference.frames.size(), 1u);
    ASSERT_EQ(reference.frames[0].extensions.size(), 2u);
    // Index 0 is the comment, so the unknown block must also have kept its place after it.
    EXPECT_EQ(reference.frames[0].extensions[1].label, 0x77);
    EXPECT_EQ(reference.frames[0].extensions[1].blocks, (std::vector<Bytes>{{'a', 'b', 'c'}, {'z'}}));
}

TEST(StreamReader, ApplicationBlocksOfOtherSizesKeepTheirSubBlocks) {
    // Size 10: the identity's last byte is the first byte after the block, which is read again.
    // Size 13: the identity is the first 11 bytes, the other 2 are passed over; a registered
    // identity in a longer block is not taken for the looping extension.
    Loaded loaded;
    // In the first extension the byte 3 after "NETSCAPE2." completes the identity and then serves
    // again as a length, giving the sub-block 1, 5, 0 before the closing 0. In the second, "++" is
    // passed over and 2 is the first length.
    LoadInto(loaded, Join({Screen, ApplicationBytes(10, "NETSCAPE2.", {3, 1, 5, 0, 0}),
                           ApplicationBytes(13, "NETSCAPE2.0++", {2, 'x', 'y', 0}), FrameBytes(0, 0, {1}), Trailer}));
    ASSERT_EQ(loaded.image.Frames.Count(), 1);
    const auto& ten = ExtensionAt<TGIFUnknownAppExtension>(loaded.image, 0, 0);
    EXPECT_EQ(std::string(ten.Identity.begin(), ten.Identity.end()), std::string("NETSCAPE2.\x03"));
    ASSERT_EQ(ten.DataBlocks.size(), 1u);
    EXPECT_EQ(ten.DataBlocks[0]->BlockBytes, (Bytes{1, 5, 0}));
    const auto& thirteen = ExtensionAt<TGIFUnknownAppExtension>(loaded.image, 0, 1);
    EXPECT_EQ(thirteen.Identity, (TGIFIdentity{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}));
    ASSERT_EQ(thirteen.DataBlocks.size(), 1u);
    EXPECT_EQ(thirteen.DataBlocks[0]->BlockBytes, (Bytes{'x', 'y'}));
    // The frame decodes only if the reader left both extensions at exactly the right byte.
    EXPECT_EQ(ShapesOf(loaded.image)[0].pixels, Bytes{1});
}

TEST(StreamReader, CutGraphicControlBlockIsAWarning) {
    Loaded loaded;
    // The block announces 4 bytes and has 2. Its first byte, 1, sets the transparency flag, yet
    // the frame must not count as transparent. The extension stays in a frame without an image,
    // unlike the cut comment, text and application blocks, which make loading fail.
    LoadInto(loaded, Join({Screen, {0x21, 0xF9, 4, 1, 0}}));
    ASSERT_EQ(loaded.image.Frames.Count(), 1);
    EXPECT_EQ(loaded.image.Frames.Frame(0)->ExtensionList.Count(), 1);
    EXPECT_FALSE(loaded.image.Frames.Frame(0)->HasTransparency);
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{gifmsg::PrematureEnd});
}

TEST(StreamReader, LeavesTheStreamAfterTheTrailer) {
    Loaded loaded;
    const Bytes gif = Join({Screen, FrameBytes(0, 0, {1}), Trailer});
    LoadInto(loaded, Join({gif, {'m', 'o', 'r', 'e'}}));
    // The four bytes after the trailer stay unread, so a caller can go on reading a stream that
    // holds more than the GIF.
    EXPECT_EQ(loaded.position, static_cast<std::int64_t>(gif.size()));
    EXPECT_TRUE(loaded.warnings.empty());
}

TEST(StreamReader, ReportsProgressFromStartToEndAlsoOnFailure) {
    // A copy of one progress call. The message is held by value because the callback receives it
    // only by reference.
    struct Notice {
        const Object* sender;
        ProgressStage stage;
        int percent;
        bool redraw;
        std::string message;
    };
    const Bytes good = Join({Screen, FrameBytes(0, 0, {1}), FrameBytes(0, 0, {2}), Trailer});
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        TGIFImage image;
        std::vector<Notice> notices;
        image.OnProgress = [&](const Object* sender, ProgressStage stage, int percent, bool redraw, const Rect&,
                               const std::string& message) {
            notices.push_back({sender, stage, percent, redraw, message});
        };
        // The failing stream has one good frame before an extension cut after its label, so a
        // Running notice has already gone out when the exception comes.
        MemoryStream stream(fail ? Join({Screen, FrameBytes(0, 0, {1}), {0x21, 0xFF}}) : good);
        if (fail) {
            EXPECT_THROW(image.LoadFromStream(stream), GIFException);
        } else {
            image.LoadFromStream(stream);
        }
        // Guards the indexing below: the start, at least one frame and the end must have been
        // reported, on failure too.
        ASSERT_GE(notices.size(), 3u);
        EXPECT_EQ(notices.front().sender, &image);
        EXPECT_EQ(notices.front().stage, ProgressStage::Starting);
        EXPECT_EQ(notices.front().percent, 0);
        // The running notices come from the frame list, while the first and last come from the
        // image itself.
        EXPECT_EQ(notices[1].sender, &image.Frames);
        EXPECT_EQ(notices[1].stage, ProgressStage::Running);
        EXPECT_EQ(notices.back().sender, &image);
        EXPECT_EQ(notices.back().stage, ProgressStage::Ending);
        // The closing notice is sent even when loading throws, and its percentage tells the two
        // outcomes apart.
        EXPECT_EQ(notices.back().percent, fail ? 0 : 100);
        EXPECT_TRUE(notices.back().redraw);
        for (const Notice& notice : notices) EXPECT_EQ(notice.message, gifmsg::Loading);
        if (!fail) {
            // A successful load gives exactly one notice for the start, one for each of the two
            // frames and one for the end.
            ASSERT_EQ(notices.size(), 4u);
            // The percentage is the share of the stream read once a frame is complete, rounded to
            // the nearest whole number.
            const auto afterFirst = static_cast<double>(Screen.size() + FrameBytes(0, 0, {1}).size());
            EXPECT_EQ(notices[1].percent, static_cast<int>(std::lround(afterFirst * 100 / static_cast<double>(good.size()))));
            const auto afterSecond = static_cast<double>(good.size() - Trailer.size());
            EXPECT_EQ(notices[2].percent, static_cast<int>(std::lround(afterSecond * 100 / static_cast<double>(good.size()))));
        }
    }
}

TEST(PixelMemory, FramesTogetherMayNotPassTheImagesLimit) {
    const Bytes bytes = Join({Screen, FrameBytes(0, 0, {1, 2, 3}), FrameBytes(0, 0, {1, 2}), FrameBytes(0, 0, {1}),
                              Trailer});
    Loaded loaded;
    // The frames need 3, 2 and 1 bytes. The first two reach 5, which is still allowed, and the
    // third would make 6.
    loaded.image.PixelMemoryLimit = 5;
    try {
        LoadInto(loaded, bytes);
        FAIL() << "loaded";
    } catch (const GIFException& error) {
        // The message names the limit, the refused frame's width and height, and the 5 bytes the
        // earlier frames already hold.
        EXPECT_EQ(error.what(), gifmsg::OverPixelMemoryLimit(5, 1, 1, 5));
    }
    EXPECT_EQ(loaded.image.Frames.Count(), 2) << "the frames within the limit stay";

    Loaded enough;
    enough.image.PixelMemoryLimit = 6;
    LoadInto(enough, bytes);
    EXPECT_EQ(enough.image.Frames.Count(), 3);
}

TEST(PixelMemory, HugeFramesAreRefusedBeforeAnythingIsAllocated) {
    // A 30-byte file claiming a 65535 x 65535 frame (4 GiB) and, taking the screen's size, another.
    for (const Bytes& descriptor : {DescriptorBytes(0, 0, 65535, 65535), DescriptorBytes(0, 0, 0, 1)}) {
        Loaded loaded;
        try {
            LoadInto(loaded, Join({ScreenBytes(65535, 65535, 0), descriptor, {2, 0}}));
            ADD_FAILURE() << "loaded";
        } catch (const GIFException& error) {
            EXPECT_EQ(error.what(), gifmsg::OverPixelMemoryLimit(DefaultPixelMemoryLimit, 65535, 65535, 0));
        }
    }
}

TEST(StreamReader, EveryCutOfAGoodFileEndsCleanly) {
    // Each prefix of a file with several frames, extensions, local tables and interlacing either
    // loads, keeping what it holds, or fails with one of the reader's messages: never anything else.
    const Bytes gif = Join({ScreenBytes(4, 3, 3), ApplicationBytes(11, "NETSCAPE2.0", {3, 1, 0, 0, 0}),
                            ControlBytes(true, 1, 10), CommentBytes({"first", "second"}),
                            DescriptorBytes(0, 0, 2, 3, 0xC1), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                            LiteralData({1, 2, 3, 0, 1, 2}),
                            ApplicationBytes(11, "SOMEAPP1.00", {2, 'x', 'y', 0}),
                            FrameBytes(1, 2, {3, 3, 2, 2, 1, 1, 0}), Trailer});
    Loaded whole;
    // The whole file must load without a warning first, so that whatever happens below comes from
    // the cut alone.
    LoadInto(whole, gif);
    ASSERT_EQ(whole.image.Frames.Count(), 2);
    ASSERT_TRUE(whole.warnings.empty());

    // Cutting changes no byte that remains, so only running out of data can go wrong. The second
    // message belongs to an application extension that ends right after its label.
    const std::vector<std::string> known = {gifmsg::PrematureEnd, gifmsg::UnknownExtension};
    // Runs from the empty stream to the file without its trailer. An exception of another type is
    // not caught here and fails the test.
    for (std::size_t length = 0; length < gif.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        Loaded cut;
        try {
            LoadInto(cut, Bytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(length)));
        } catch (const GIFException& error) {
            EXPECT_NE(std::find(known.begin(), known.end(), error.what()), known.end()) << error.what();
        }
        // A cut may lose frames or leave one incomplete, but must not produce more than the whole
        // file has.
        EXPECT_LE(cut.image.Frames.Count(), 2);
    }
}

}  // namespace
}  // namespace quillon::test
