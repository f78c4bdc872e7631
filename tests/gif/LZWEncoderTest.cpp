#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "gif/GIFMessages.h"
#include "platform/core/Errors.h"
#include "reduce/GIFException.h"
#include "tests/gif/EncodeFrame.h"
#include "tests/support/ImageDataTrace.h"

namespace quillon::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Noise(std::size_t count, unsigned colors, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> pick(0, colors - 1);
    Bytes pixels(count);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(pick(random));
    return pixels;
}

// The data bytes of image data that may lack its terminator; the sub-blocks must fill it exactly.
Bytes DataOfUnterminated(const Bytes& written) {
    Bytes data;
    std::size_t at = 1;
    while (at < written.size()) {
        const std::size_t length = written[at];
        EXPECT_NE(length, 0u) << "a terminator or empty sub-block at " << at;
        EXPECT_LE(at + 1 + length, written.size());
        data.insert(data.end(), written.begin() + at + 1, written.begin() + std::min(written.size(), at + 1 + length));
        at += 1 + length;
    }
    return data;
}

TEST(LZWEncoder, OneByOneFrameIsClearPixelEndInOneSubBlock) {
    // Code size 2; one sub-block of 2 bytes holding the 3-bit codes 4 (clear), 0, 5 (end) packed
    // from the least significant bit: 100 000 101 -> 0x44 0x01; then the terminator.
    EXPECT_EQ(EncodeFrame(Method::LZW, {1, 1, 2, false, 4}, {0}), (Bytes{0x02, 0x02, 0x44, 0x01, 0x00}));
}

TEST(LZWEncoder, StartsWithClearAtTheInitialWidthAndEndsWithEndCode) {
    struct Case {
        std::uint8_t codeSize;
        std::uint8_t writtenSize;
    };
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{4, 4}, Case{8, 8}}) {
        SCOPED_TRACE("code size " + std::to_string(c.codeSize));
        const unsigned colors = 1u << std::max<unsigned>(c.codeSize, 1);
        const Bytes pixels = Noise(40, colors, 7);
        const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::LZW, {8, 5, c.codeSize, false, colors}, pixels));
        const unsigned clear = 1u << c.writtenSize;
        EXPECT_EQ(trace.codeSize, c.writtenSize);
        ASSERT_GE(trace.codes.size(), 3u);
        EXPECT_EQ(trace.codes.front(), clear);
        EXPECT_EQ(trace.widths.front(), c.writtenSize + 1);
        EXPECT_EQ(trace.codes[1], pixels[0]);
        EXPECT_EQ(trace.codes.back(), clear + 1);
        EXPECT_EQ(trace.pixels, pixels);
    }
}

TEST(LZWEncoder, WidensOnlyAfterTheCodeThatExhaustedTheWidth) {
    // With code size 8 the first code after the clear is code 1 of the run and comes while code
    // 258 is the next to assign; code 254 assigns 511, and code 255, written while 512 would be
    // next, is still 9 bits wide. From code 256 on they are 10 bits, from code 768 on 11 bits.
    const Bytes pixels = Noise(3000, 256, 11);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::LZW, {3000, 1, 8, false, 256}, pixels));
    ASSERT_GT(trace.codes.size(), 800u);
    EXPECT_EQ(std::count(trace.codes.begin() + 1, trace.codes.end(), 256), 0) << "no clear before the table fills";
    for (std::size_t k = 1; k < 800; ++k) {
        const unsigned expected = k <= 255 ? 9 : k <= 767 ? 10 : 11;
        ASSERT_EQ(trace.widths[k], expected) << "code " << k;
    }
    EXPECT_EQ(trace.pixels, pixels);
}

TEST(LZWEncoder, ClearsAt12BitsWhenTheNextCodeWouldBe4095) {
    for (const std::uint8_t codeSize : {2, 5, 8}) {
        SCOPED_TRACE("code size " + std::to_string(codeSize));
        const unsigned clear = 1u << codeSize;
        const Bytes pixels = Noise(1 << 16, clear, codeSize);
        const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::LZW, {256, 256, codeSize, false, clear}, pixels));
        // Code k after the first clear is written while firstFree + k - 1 is the next to assign;
        // code 4096 - firstFree is written while that would be 4095, and the clear follows it.
        const std::size_t second = 4097 - (clear + 2);
        ASSERT_GT(trace.codes.size(), second + 1);
        EXPECT_EQ(std::find(trace.codes.begin() + 1, trace.codes.end(), clear) - trace.codes.begin(),
                  static_cast<std::ptrdiff_t>(second));
        EXPECT_EQ(trace.widths[second - 1], 12);
        EXPECT_EQ(trace.widths[second], 12);
        EXPECT_EQ(trace.widths[second + 1], codeSize + 1);
        EXPECT_LT(*std::max_element(trace.codes.begin(), trace.codes.end()), 4095);
        EXPECT_EQ(trace.pixels, pixels);
    }
}

TEST(LZWEncoder, FullSubBlocksGoOutAtOnceAndNeverLeaveAnEmptyOne) {
    // A ramp repeats no pixel pair, so each pixel is one 9-bit code between the clear and the
    // end code: 224 pixels make 226 codes, 2034 bits, exactly 255 bytes.
    struct Case {
        int pixels;
        std::vector<std::size_t> subBlocks;
    };
    for (const Case& c : {Case{223, {254}}, Case{224, {255}}, Case{225, {255, 1}}}) {
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels");
        Bytes ramp(static_cast<std::size_t>(c.pixels));
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i);
        // The trace also insists that the terminator is the last byte.
        const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::LZW, {c.pixels, 1, 8, false, 256}, ramp));
        EXPECT_EQ(trace.subBlockLengths, c.subBlocks);
        EXPECT_EQ(trace.pixels, ramp);
    }
}

class AnyEncoder : public ::testing::TestWithParam<Method> {};

TEST_P(AnyEncoder, SendsInterlacedRowsPassByPass) {
    struct Case {
        int height;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {5, {0, 4, 2, 1, 3}},
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
        {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
    };
    constexpr int width = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        Bytes pixels;
        for (int row = 0; row < c.height; ++row) pixels.insert(pixels.end(), width, static_cast<std::uint8_t>(row));
        const ImageDataTrace trace = TraceImageData(EncodeFrame(GetParam(), {width, c.height, 5, true, 32}, pixels));
        Bytes expected;
        for (const int row : c.rows) expected.insert(expected.end(), width, static_cast<std::uint8_t>(row));
        EXPECT_EQ(trace.pixels, expected);
    }
}

TEST_P(AnyEncoder, EmptyFrameIsTheEndCodeAlone) {
    const Bytes somePixels(9, 0);
    struct Case {
        int width, height;
        bool withPixels;
    };
    for (const Case c : {Case{0, 5, true}, Case{5, 0, true}, Case{-3, 3, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Code 257 in 9 bits: 0x01 0x01.
        EXPECT_EQ(EncodeFrame(GetParam(), {c.width, c.height, 8, false, 256}, c.withPixels ? somePixels : Bytes{}),
                  (Bytes{0x08, 0x02, 0x01, 0x01, 0x00}));
    }
}

TEST_P(AnyEncoder, PixelAtTheColourLimitFailsKeepingWhatWasWritten) {
    // First pixel bad: the clear code has been sent; its one whole byte is flushed, no terminator.
    try {
        EncodeFrame(GetParam(), {1, 1, 8, false, 16}, {16});
        FAIL() << "encoded a pixel at the colour limit";
    } catch (const GIFException& error) {
        EXPECT_STREQ(error.what(), gifmsg::ColorNotInTable);
    }
    MemoryStream out;
    const Bytes bad = {16};
    EXPECT_THROW(CreateEncoder(static_cast<std::uint8_t>(GetParam()))->Encode(out, 8, 1, 1, false, bad.data(), 16),
                 GIFException);
    EXPECT_EQ(out.Bytes(), (Bytes{0x08, 0x01, 0x00}));

    // Deep in the frame: what was written is the start of the data a good frame gives.
    Bytes pixels = Noise(5000, 200, 3);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(pixel / 20);  // runs for the RLE coder
    MemoryStream failed;
    pixels[3000] = 200;
    EXPECT_THROW(CreateEncoder(static_cast<std::uint8_t>(GetParam()))
                     ->Encode(failed, 8, 100, 50, false, pixels.data(), 200),
                 GIFException);
    const Bytes partial = DataOfUnterminated(failed.Bytes());
    pixels[3000] = 0;
    Bytes good = EncodeFrame(GetParam(), {100, 50, 8, false, 200}, pixels);
    good.pop_back();  // its terminator
    const Bytes whole = DataOfUnterminated(good);
    EXPECT_GT(partial.size(), 0u);
    EXPECT_LT(partial.size(), whole.size());
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), whole.begin()));
}

TEST_P(AnyEncoder, PixelNotCodableAtTheCodeSizeFails) {
    // A colour limit above 2^code size cannot make pixel 4 codable at code size 2.
    EXPECT_THROW(EncodeFrame(GetParam(), {2, 1, 2, false, 256}, {1, 4}), GIFException);
}

TEST_P(AnyEncoder, CodeSizeAboveEightIsWrittenAsEight) {
    const Bytes pixels = Noise(100, 256, 5);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(GetParam(), {10, 10, 12, false, 256}, pixels));
    EXPECT_EQ(trace.codeSize, 8);
    EXPECT_EQ(trace.pixels, pixels);
}

// Accepts a fixed number of bytes, then writes nothing more.
class FailingStream : public Stream {
public:
    explicit FailingStream(std::size_t capacity) : capacity_(capacity) {}
    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void*, std::size_t count) override {
        const std::size_t n = std::min(count, capacity_ - written_);
        written_ += n;
        return n;
    }
    std::int64_t Seek(std::int64_t, SeekOrigin) override { return static_cast<std::int64_t>(written_); }

private:
    std::size_t capacity_;
    std::size_t written_ = 0;
};

TEST_P(AnyEncoder, TargetWriteFailurePropagates) {
    const Bytes pixels = Noise(100 * 100, 256, 9);
    for (const std::size_t capacity : {0, 1, 2, 200, 256, 257, 2000}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        FailingStream target(capacity);
        EXPECT_THROW(CreateEncoder(static_cast<std::uint8_t>(GetParam()))
                         ->Encode(target, 8, 100, 100, false, pixels.data(), 256),
                     WriteError);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, AnyEncoder, ::testing::Values(Method::LZW, Method::RLE),
                         [](const auto& info) { return info.param == Method::LZW ? "LZW" : "RLE"; });

}  // namespace
}  // namespace quillon::test
