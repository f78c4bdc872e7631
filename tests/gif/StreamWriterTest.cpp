/*
 * Builds small images in memory, saves them and checks the GIF stream that comes out byte by byte.
 * The tests add frames through the fixture's helper, change pixels, tables or extensions on the
 * frame it returns, then save and look at fixed offsets. Those offsets hold only for the layout a
 * test sets up: an extension or a global table ahead of the frame moves the image descriptor. The
 * closing tests turn to progress reports and to a target that refuses data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Errors.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in a stream without global colour table.
constexpr std::size_t ScreenPacked = 10;

class StreamWriter : public ::testing::Test {
protected:
    // The reference is taken before the pointer moves into the image. The move hands over
    // ownership but leaves the frame where it is, so callers can go on changing it. With colors at
    // 0 the local table stays empty.
    TGIFSubImage& AddFrame(std::uint16_t width, std::uint16_t height, int colors) {
        auto owned = std::make_unique<TGIFSubImage>(&image);
        TGIFSubImage& frame = *owned;
        image.AddFrame(std::move(owned));
        frame.SetBounds(0, 0, width, height);
        // The product is formed before the mask cuts it to 24 bits: entry 0 is 0x101010, entry 15
        // is 0x1010100 cut to 0x010100. As the factor is 16 times an odd number, even 256 entries
        // all differ.
        for (int i = 0; i < colors; ++i) frame.LocalColorMap.Append(0x101010u * static_cast<TColor>(i + 1) & 0xFFFFFF);
        return frame;
    }

    Bytes Save() {
        MemoryStream out;
        image.SaveToStream(out);
        return out.Bytes();
    }

    static std::string Signature(const Bytes& bytes) { return std::string(bytes.begin(), bytes.begin() + 6); }

    // GoogleTest makes a new fixture for each test, so the image starts without frames.
    TGIFImage image;
};

// The offset of the frame's image descriptor when there is no global table and no extension.
constexpr std::size_t Descriptor = 13;

TEST_F(StreamWriter, OpaqueJobOutputLayout) {
    TGIFSubImage& frame = AddFrame(3, 2, 256);
    frame.RowPointer(1)[2] = 255;
    const Bytes bytes = Save();
    EXPECT_EQ(Signature(bytes), "GIF87a");
    // The test sets no screen size, so 3 by 2 must come from the frame's bounds, low byte first.
    // 0x77 holds 7 in both size fields and lacks bit 0x80, as there is no global table.
    EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.begin() + 13), (Bytes{3, 0, 2, 0, 0x77, 0, 0}));
    // 0x87 is bit 0x80 for a local table plus a size field of 7, which stands for 2 to the power 7
    // + 1 = 256 entries.
    EXPECT_EQ(Bytes(bytes.begin() + Descriptor, bytes.begin() + Descriptor + 10),
              (Bytes{0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x87}));
    // 13 + 10 + 768 = 791, the first byte after the local table.
    const std::size_t data = Descriptor + 10 + 256 * 3;
    EXPECT_EQ(bytes[data], 8) << "minimum code size";
    EXPECT_EQ(bytes.back(), 0x3B);
}

TEST_F(StreamWriter, SortedFullTableNeeds89aAndSetsTheSortBit) {
    TGIFSubImage& frame = AddFrame(16, 16, 256);
    for (int i = 0; i < 256; ++i) frame.PixelData[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    frame.RowPointer(0)[0] = 1;  // colour 1 now used twice, colour 0 never: sorting reorders
    ASSERT_TRUE(frame.LocalColorMap.SortByUse());
    ASSERT_EQ(frame.LocalColorMap.ColorCount(), 255);
    const Bytes bytes = Save();
    EXPECT_EQ(Signature(bytes), "GIF89a");
    // 0xA7 is 0x80 for the local table, 0x20 for sorted and 7 for the size: 255 colours still take
    // a table of 256 entries.
    EXPECT_EQ(bytes[Descriptor + 9], 0xA7);
}

TEST_F(StreamWriter, TransparentJobOutputLayout) {
    // Five colours in use plus black for transparency: b = 3, t = 5.
    TGIFSubImage& frame = AddFrame(4, 2, 6);
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetTransparentFlag(true);
    control->SetTransparentIndex(5);
    frame.ExtensionList.Add(std::move(control));

    const Bytes bytes = Save();
    EXPECT_EQ(Signature(bytes), "GIF89a");
    EXPECT_EQ(bytes[ScreenPacked], (2 << 4) | 2);
    // Introducer, label, length 4, flags with the transparent bit, a two-byte delay, the
    // transparent index and the terminator. These 8 bytes push the image descriptor from 13 to 21.
    EXPECT_EQ(Bytes(bytes.begin() + 13, bytes.begin() + 21), (Bytes{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 5, 0x00}));
    const std::size_t descriptor = 21;
    EXPECT_EQ(bytes[descriptor + 9], 0x80 | 2);
    const std::size_t table = descriptor + 10;
    // Six colours fill 18 bytes of a table that must have 8 entries, so entries 6 and 7 are
    // padding.
    EXPECT_EQ(Bytes(bytes.begin() + table + 18, bytes.begin() + table + 24), Bytes(6, 0)) << "two zero triples";
    EXPECT_EQ(bytes[table + 24], 3) << "minimum code size";
}

TEST_F(StreamWriter, SmallTablesArePaddedAndCodedWithAtLeastTwoBits) {
    struct Case {
        int colors;
        std::uint8_t packed;
        std::size_t entries;
        std::uint8_t codeSize;
    };
    // Table sizes are powers of two, so 3 colours take 4 entries and 17 take 32. The code size
    // follows the table's depth but stops at 2, which is why 1 and 2 colours share a row's values.
    for (const Case c : {Case{1, 0x80, 2, 2}, {2, 0x80, 2, 2}, {3, 0x81, 4, 2}, {5, 0x82, 8, 3}, {17, 0x84, 32, 5}}) {
        // Without this the frame of the previous case would still be at the descriptor's offset.
        image.Clear();
        AddFrame(2, 2, c.colors);
        const Bytes bytes = Save();
        EXPECT_EQ(Signature(bytes), "GIF87a");
        EXPECT_EQ(bytes[ScreenPacked], ((c.packed & 7) << 4) | (c.packed & 7)) << c.colors;
        EXPECT_EQ(bytes[Descriptor + 9], c.packed) << c.colors;
        const std::size_t table = Descriptor + 10;
        // Starts just after the last real colour; with 2 colours in 2 entries there is nothing to
        // check.
        for (std::size_t i = static_cast<std::size_t>(c.colors) * 3; i < c.entries * 3; ++i)
            EXPECT_EQ(bytes[table + i], 0) << c.colors << " colours, table byte " << i;
        EXPECT_EQ(bytes[table + c.entries * 3], c.codeSize) << c.colors;
    }
}

TEST_F(StreamWriter, FrameWithoutLocalColoursUsesTheGlobalTable) {
    TGIFSubImage& frame = AddFrame(2, 2, 0);
    frame.SetInterlaced(true);
    frame.Descriptor[9] |= 0x18;  // reserved bits are kept as they are
    for (int i = 0; i < 4; ++i) image.Header.GlobalColorMap.Append(static_cast<TColor>(i));
    frame.RowPointer(1)[1] = 3;
    const Bytes bytes = Save();
    EXPECT_EQ(bytes[ScreenPacked], 0x80 | (1 << 4) | 1);
    // The 12 bytes of the global table come between the screen descriptor and the frame.
    const std::size_t descriptor = 13 + 4 * 3;
    // Bits 0x80 and the size field stay clear as there is no local table, so the code size follows
    // at once.
    EXPECT_EQ(bytes[descriptor + 9], 0x40 | 0x18);
    EXPECT_EQ(bytes[descriptor + 10], 2) << "code size from the global table";

    frame.RowPointer(1)[1] = 4;  // beyond the global table's four colours
    MemoryStream out;
    try {
        image.SaveToStream(out);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ColorNotInTable);
    }
}

TEST_F(StreamWriter, ExtensionsAreWrittenAsSubBlocks) {
    TGIFSubImage& frame = AddFrame(1, 1, 2);
    auto comment = std::make_unique<TGIFCommentExtension>(frame);
    // Longer than one sub-block can hold: it must come out as 255 bytes and then 45. The empty
    // line after it must leave no trace, since a zero length would end the extension early.
    comment->CommentLines.Add(std::string(300, 'c'));
    comment->CommentLines.Add("");
    comment->CommentLines.Add("ok");
    frame.ExtensionList.Add(std::move(comment));
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->LoopCount = 0x0102;
    frame.ExtensionList.Add(std::move(loop));
    auto buffered = std::make_unique<TGIFAppExtNSLoop>(frame);
    buffered->BufferSizeHint = 0x01020304;
    frame.ExtensionList.Add(std::move(buffered));

    const Bytes bytes = Save();
    std::size_t at = 13;
    Bytes expected = {0x21, 0xFE, 255};
    expected.insert(expected.end(), 255, 'c');
    expected.push_back(45);
    expected.insert(expected.end(), 45, 'c');
    for (std::uint8_t b : Bytes{2, 'o', 'k', 0}) expected.push_back(b);
    const Bytes netscape = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    expected.insert(expected.end(), netscape.begin(), netscape.end());
    // A block of 3 bytes with sub-block id 1 and the count 0x0102, low byte first. No buffer block
    // follows, as this extension has no size hint.
    for (std::uint8_t b : Bytes{0x03, 0x01, 0x02, 0x01, 0x00}) expected.push_back(b);
    expected.insert(expected.end(), netscape.begin(), netscape.end());
    // The hint adds a second block of 5 bytes, id 2 and four bytes with the lowest first, after a
    // loop count left at 0.
    for (std::uint8_t b : Bytes{0x03, 0x01, 0x00, 0x00, 0x05, 0x02, 0x04, 0x03, 0x02, 0x01, 0x00}) expected.push_back(b);
    ASSERT_GE(bytes.size(), at + expected.size());
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + expected.size())),
              expected);
    EXPECT_EQ(bytes[at + expected.size()], 0x2C);
}

TEST_F(StreamWriter, FrameWithoutPixelsWritesOnlyItsExtensions) {
    AddFrame(1, 1, 2);
    TGIFSubImage& empty = AddFrame(0, 0, 0);
    auto control = std::make_unique<TGIFGraphicControlExtension>(empty);
    control->SetFrameDelay(7);
    empty.ExtensionList.Add(std::move(control));
    const Bytes bytes = Save();
    const Bytes tail(bytes.end() - 9, bytes.end());
    // The control extension runs straight into the trailer 0x3B, with no 0x2C between them. The
    // delay 7 is in the fifth byte.
    EXPECT_EQ(tail, (Bytes{0x21, 0xF9, 4, 0, 7, 0, 0, 0, 0x3B}));
}

TEST_F(StreamWriter, ProgressRunsFromStartToEndAlsoOnFailure) {
    std::vector<std::pair<ProgressStage, int>> reports;
    std::vector<std::string> messages;
    image.OnProgress = [&](const Object*, ProgressStage stage, int percent, bool, const Rect&, const std::string& msg) {
        reports.emplace_back(stage, percent);
        messages.push_back(msg);
    };
    MemoryStream out;
    try {
        image.SaveToStream(out);
        FAIL();
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::UnsupportedVersion);
    }
    // An image without frames is refused before the first byte goes out, yet the start and end
    // reports still come as a pair.
    EXPECT_TRUE(out.Bytes().empty());
    EXPECT_EQ(reports, (std::vector<std::pair<ProgressStage, int>>{{ProgressStage::Starting, 0}, {ProgressStage::Ending, 0}}));

    reports.clear();
    for (int i = 0; i < 3; ++i) AddFrame(1, 1, 2);
    Save();
    // One report follows each of the three frames, rounded to the nearest percent: 2 of 3 is 66.7
    // and gives 67.
    EXPECT_EQ(reports, (std::vector<std::pair<ProgressStage, int>>{{ProgressStage::Starting, 0},
                                                                   {ProgressStage::Running, 33},
                                                                   {ProgressStage::Running, 67},
                                                                   {ProgressStage::Running, 100},
                                                                   {ProgressStage::Ending, 100}}));
    EXPECT_EQ(messages.back(), gifmsg::Saving);
}

// A stream that accepts a few bytes and then refuses every write.
class FullDisk : public MemoryStream {
public:
    // Takes a write whole or not at all; exactly 20 bytes still fit. Inside the class, Bytes() is
    // the inherited method and not the alias above.
    std::size_t Write(const void* buffer, std::size_t count) override {
        if (Bytes().size() + count > 20) return 0;
        return MemoryStream::Write(buffer, count);
    }
};

TEST_F(StreamWriter, TargetFailuresPropagate) {
    // The colour table alone is 768 bytes, so the limit of 20 is sure to be hit.
    AddFrame(8, 8, 256);
    FullDisk disk;
    EXPECT_THROW(image.SaveToStream(disk), WriteError);
}

}  // namespace
}  // namespace quillon
