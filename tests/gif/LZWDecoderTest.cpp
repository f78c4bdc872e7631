#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFSubImage.h"
#include "gif/LZWDecoder.h"
#include "reduce/GIFException.h"
#include "tests/gif/EncodeFrame.h"
#include "tests/gif/GifBytes.h"

namespace quillon::test {
namespace {

class DecodeFrameTest : public ::testing::Test {
protected:
    DecodeFrameTest() {
        image.WarningHandler = [this](const Object*, std::uint8_t, const std::string& message) {
            warnings.push_back(message);
        };
    }

    // Decodes data (code size byte onward) into a width x height frame; position: where the
    // stream was left.
    Bytes Decode(std::uint16_t width, std::uint16_t height, const Bytes& data, bool interlaced = false) {
        frame.SetBounds(0, 0, width, height);
        frame.SetInterlaced(interlaced);
        MemoryStream stream(data);
        DecodeFrame(frame, stream);
        position = stream.Position();
        return Bytes(frame.PixelData.get(), frame.PixelData.get() + frame.PixelDataSize);
    }

    void MakeTransparent(std::uint8_t index) {
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetTransparentFlag(true);
        control->SetTransparentIndex(index);
        frame.ExtensionList.Add(std::move(control));
    }

    TGIFImage image;
    TGIFSubImage frame{&image};
    std::vector<std::string> warnings;
    std::int64_t position = 0;
};

TEST_F(DecodeFrameTest, SmallestFrameLeavesTheStreamAfterItsTerminator) {
    // Code size 2; 3-bit codes 4 (clear), 0, 5 (end): 100 000 101 -> 0x44 0x01. A stray byte follows.
    EXPECT_EQ(Decode(1, 1, {0x02, 0x02, 0x44, 0x01, 0x00, 0xFF}), Bytes{0});
    EXPECT_EQ(position, 5);
    EXPECT_TRUE(warnings.empty());
}

// Cut or odd data, each in a 6 x 1 frame with code size 2 (4 clear, 5 end).
struct ShortDataCase {
    const char* name;
    std::vector<unsigned> codes;
    bool terminator;     // else the stream ends with the last data byte
    Bytes pixels;        // with fill value 0
    std::vector<std::string> warnings;
};

class ShortData : public DecodeFrameTest, public ::testing::WithParamInterface<ShortDataCase> {};

TEST_P(ShortData, FillsWhatTheDataDoesNotReach) {
    const ShortDataCase& c = GetParam();
    Bytes data = ImageData(2, PackCodes(2, c.codes));
    if (!c.terminator) data.pop_back();
    const auto end = static_cast<std::int64_t>(data.size());
    if (c.terminator) data.push_back(0x3B);  // the next block: must be left alone

    EXPECT_EQ(Decode(6, 1, data), c.pixels);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(position, end);
}

// The codes of the last two cases end on a byte boundary, so no padding bits can pass for codes.
INSTANTIATE_TEST_SUITE_P(
    DecodeFrame, ShortData,
    ::testing::Values(ShortDataCase{"NoClearCodeFirst", {1, 2, 3, 1, 2, 3, 5}, true, {1, 2, 3, 1, 2, 3}, {}},
                      ShortDataCase{"NoEndCode", {4, 1, 2, 3, 1, 2, 3}, true, {1, 2, 3, 1, 2, 3}, {}},
                      ShortDataCase{"EndCodeEarly", {4, 1, 2, 5}, true, {1, 2, 0, 0, 0, 0}, {}},
                      ShortDataCase{"EndCodeRightAfterClear", {4, 5}, true, {0, 0, 0, 0, 0, 0}, {}},
                      ShortDataCase{"MoreCodesThanPixels", {4, 1, 2, 3, 1, 2, 3, 1, 2, 3, 5}, true,
                                    {1, 2, 3, 1, 2, 3}, {}},
                      ShortDataCase{"TerminatorBeforeAllPixels", {4, 1, 2, 3, 1}, true, {1, 2, 3, 1, 0, 0},
                                    {gifmsg::DecoderUnderrun}},
                      ShortDataCase{"StreamEndsInsideTheData", {4, 1, 2, 3, 1}, false, {1, 2, 3, 1, 0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecodeFrameTest, PixelsTheDataMissesTakeTheTransparentIndex) {
    MakeTransparent(3);
    EXPECT_EQ(Decode(4, 1, ImageData(2, PackCodes(2, {4, 1, 5}))), (Bytes{1, 3, 3, 3}));
    EXPECT_EQ(Decode(3, 1, {}), (Bytes{3, 3, 3})) << "no data at all";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DecodeFrameTest, SubBlockLongerThanTheRestWarnsAndUsesWhatIsThere) {
    // Clear, 1, 2, 3, end in two bytes; the sub-block claims 200.
    const Bytes packed = PackCodes(2, {4, 1, 2, 3});
    Bytes data = {0x02, 200};
    data.insert(data.end(), packed.begin(), packed.end());
    EXPECT_EQ(Decode(4, 1, data), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(warnings, std::vector<std::string>{gifmsg::PrematureEnd});
}

TEST_F(DecodeFrameTest, CodesMayStraddleSubBlocksOfAnySize) {
    std::mt19937 random(11);
    Bytes pixels(97 * 61);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random() % 256 / (random() % 3 + 1));
    const Bytes encoded = EncodeFrame(Method::LZW, {97, 61, 8, false, 256}, pixels);
    // The code stream again, without its sub-block framing.
    Bytes stream;
    for (std::size_t at = 1; encoded[at] != 0; at += encoded[at] + 1u)
        stream.insert(stream.end(), encoded.begin() + at + 1, encoded.begin() + at + 1 + encoded[at]);

    for (const std::size_t chunk : {1, 2, 3, 7, 254, 255}) {
        SCOPED_TRACE("sub-blocks of " + std::to_string(chunk));
        EXPECT_EQ(Decode(97, 61, ImageData(8, stream, chunk)), pixels);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DecodeFrameTest, CodesWidenAfterEachPowerOfTwoAndStayTwelveBitsOnceTheTableIsFull) {
    // Literal codes only, so every code after the first adds an entry: with code size 8 the
    // 256th code is the first of 10 bits, and after 3839 codes the table is full; the 400 codes
    // after that stay 12 bits wide until the end code.
    for (const int codeSize : {2, 8}) {
        SCOPED_TRACE("code size " + std::to_string(codeSize));
        const int clear = 1 << codeSize;
        const int count = 4096 - clear + 400;
        std::vector<unsigned> codes = {static_cast<unsigned>(clear)};
        Bytes pixels;
        for (int j = 1; j <= count; ++j) {
            codes.push_back(static_cast<unsigned>((j * 7) % clear));
            pixels.push_back(static_cast<std::uint8_t>(codes.back()));
        }
        codes.push_back(static_cast<unsigned>(clear + 1));
        const auto data = ImageData(static_cast<std::uint8_t>(codeSize), PackCodes(codeSize, codes));
        EXPECT_EQ(Decode(static_cast<std::uint16_t>(count), 1, data), pixels);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DecodeFrameTest, InterlacedRowsArriveInFourPasses) {
    // One literal per row, numbering the rows in the order they arrive.
    const std::vector<std::vector<std::uint8_t>> orders = {
        {0}, {0, 1}, {0, 2, 1}, {0, 4, 2, 1, 3}, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9},
        {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}};
    for (const auto& order : orders) {
        SCOPED_TRACE("height " + std::to_string(order.size()));
        std::vector<unsigned> codes = {32};
        Bytes expected(order.size());
        for (std::size_t arrival = 0; arrival < order.size(); ++arrival) {
            codes.push_back(static_cast<unsigned>(arrival));
            expected[order[arrival]] = static_cast<std::uint8_t>(arrival);
        }
        codes.push_back(33);
        EXPECT_EQ(Decode(1, static_cast<std::uint16_t>(order.size()), ImageData(5, PackCodes(5, codes)), true), expected);
    }
}

TEST_F(DecodeFrameTest, InterlacedFrameStoppingEarlyFillsTheRowsNotReached) {
    MakeTransparent(9);
    // Height 5, width 2: rows arrive 0, 4, 2, ...; the data stops within row 4.
    const Bytes packed = PackCodes(4, {16, 1, 1, 2, 17});
    EXPECT_EQ(Decode(2, 5, ImageData(4, packed), true), (Bytes{1, 1, 9, 9, 9, 9, 9, 9, 2, 9}));
}

TEST_F(DecodeFrameTest, CodeSizesUpToElevenAreRead) {
    // Code size 11: 12-bit codes from the start; pixel values keep their low byte.
    EXPECT_EQ(Decode(3, 1, ImageData(11, PackCodes(11, {2048, 5, 300, 2047, 2049}))), (Bytes{5, 44, 255}));
}

TEST_F(DecodeFrameTest, CodeSizeAboveElevenIsRefused) {
    try {
        Decode(1, 1, {12, 1, 0, 0});
        FAIL() << "code size 12 was accepted";
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::UnsupportedCodeSize);
    }
}

TEST_F(DecodeFrameTest, TablesThatLoopAreRefused) {
    // Code size 2: after the clear code, entry 6 is the next free one.
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, int>> codes;  // code, width
    };
    const Case cases[] = {
        // First code 6 is taken as it stands; code 0 then defines entry 6 with prefix 6.
        {"EntryIsItsOwnPrefix", {{4, 3}, {6, 3}, {0, 3}, {6, 3}}},
        // First code 7; code 6 defines entry 6 with prefix 7, code 1 entry 7 with prefix 6.
        {"TwoEntriesPointAtEachOther", {{4, 3}, {7, 3}, {6, 3}, {1, 3}, {6, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodePacker codes;
        for (const auto& [code, width] : c.codes) codes.Add(code, width);
        try {
            Decode(64, 64, ImageData(2, codes.Packed()));
            ADD_FAILURE() << "the loop went unnoticed";
        } catch (const GIFException& error) {
            EXPECT_STREQ(error.what(), gifmsg::CircularTableEntry);
        }
    }
}

}  // namespace
}  // namespace quillon::test
