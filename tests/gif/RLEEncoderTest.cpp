#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gif/EncodeFrame.h"
#include "tests/support/ImageDataTrace.h"

namespace quillon::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TRLEEncoder, RunGrowsByOnePixelPerCode) {
    // 5050 = 1 + 2 + ... + 100: the pixel itself, then 99 codes each one pixel longer than the last.
    const Bytes pixels(5050, 3);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::RLE, {50, 101, 8, false, 256}, pixels));
    ASSERT_EQ(trace.codes.size(), 1 + 1 + 99 + 1u);
    EXPECT_EQ(trace.codes[1], 3);
    for (std::size_t k = 2; k <= 100; ++k) ASSERT_EQ(trace.codes[k], 258 + k - 2) << "code " << k;
    EXPECT_EQ(trace.pixels, pixels);
}

TEST(TRLEEncoder, RemainderReusesTheCodeOfThatLength) {
    // 1 + 2 + 3 + 4 = 10, then 3 more: the code made for 3 pixels (259) is sent again.
    const Bytes pixels(13, 1);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::RLE, {13, 1, 4, false, 16}, pixels));
    EXPECT_EQ(trace.codes, (std::vector<std::uint16_t>{16, 1, 18, 19, 20, 19, 17}));
    EXPECT_EQ(trace.pixels, pixels);
}

TEST(TRLEEncoder, NewRunAfterTheThresholdStartsWithAClear) {
    // Alternating pixels: one code per pixel; with code size 8 a clear comes after 254 codes,
    // before the decoder would widen its codes.
    Bytes pixels(1000);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 2);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::RLE, {1000, 1, 8, false, 256}, pixels));
    for (std::size_t k = 0; k < trace.codes.size(); ++k) {
        ASSERT_EQ(trace.widths[k], 9) << "code " << k;
        ASSERT_EQ(trace.codes[k] == 256, k % 255 == 0) << "code " << k;
    }
    EXPECT_EQ(trace.pixels, pixels);
}

TEST(TRLEEncoder, RunTooLongForOneTableClearsWithinTheRun) {
    // Between two clears at most 4095 - 258 codes, which cover about 7.4 million pixels of one run.
    const Bytes pixels(4096u * 2100u, 5);
    const ImageDataTrace trace = TraceImageData(EncodeFrame(Method::RLE, {4096, 2100, 8, false, 256}, pixels));
    EXPECT_EQ(std::count(trace.codes.begin(), trace.codes.end(), 256), 2);
    EXPECT_LT(*std::max_element(trace.codes.begin(), trace.codes.end()), 4095);
    EXPECT_TRUE(trace.pixels == pixels);
}

}  // namespace
}  // namespace quillon::test
