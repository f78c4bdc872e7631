/*
 * Checks the GIF image-data encoders against giflib in two ways. Each case produces pixels from a
 * repeatable random source and encodes them with EncodeFrame. For both methods the data is wrapped
 * in a minimal GIF that giflib must decode to the same pixels, and for LZW it must also equal,
 * byte for byte, the data giflib writes for that frame.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "tests/gif/EncodeFrame.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/ImageDataTrace.h"

namespace quillon::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Pattern { Noise, Runs, Flat };

struct Case {
    Method method;
    int width, height;
    std::uint8_t codeSize;
    bool interlaced;
    Pattern pattern;
};

// Contains each field of the case, because gtest needs unique names made of letters, digits and
// underscores: LZW_17x5_bits2_interlaced_runs.
std::string NameOf(const Case& c) {
    return std::string(c.method == Method::LZW ? "LZW" : "RLE") + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height) + "_bits" + std::to_string(c.codeSize) + (c.interlaced ? "_interlaced" : "") +
           (c.pattern == Pattern::Noise ? "_noise" : c.pattern == Pattern::Runs ? "_runs" : "_flat");
}

Bytes PixelsFor(const Case& c) {
    // Seeded from size and code size only, so a failing case can be repeated and both methods get
    // the same pixels.
    std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.height * 7 + c.codeSize));
    std::uniform_int_distribution<unsigned> color(0, (1u << c.codeSize) - 1);
    // The mean is 99, so with the 1 added below a run averages 100 pixels.
    std::geometric_distribution<unsigned> runLength(0.01);
    Bytes pixels(static_cast<std::size_t>(c.width) * c.height, static_cast<std::uint8_t>(color(random)));
    if (c.pattern == Pattern::Flat) return pixels;
    for (std::size_t i = 0; i < pixels.size();) {
        const std::size_t run = c.pattern == Pattern::Noise ? 1 : 1 + runLength(random);
        const auto value = static_cast<std::uint8_t>(color(random));
        // Runs continue across row ends, and the last is cut where the pixels end.
        for (std::size_t j = 0; j < run && i < pixels.size(); ++j) pixels[i++] = value;
    }
    return pixels;
}

// Low byte first: 300 becomes 0x2C, 0x01. The value must fit in 16 bits.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A one-frame GIF around image data: a grey global table of 2^code size entries, so that
// every pixel value the data can hold has a colour.
Bytes WrapInGif(const Bytes& imageData, int width, int height, bool interlaced) {
    // Image data starts with its code size; at throws if the encoder wrote nothing.
    const int bits = imageData.at(0);
    Bytes gif = {'G', 'I', 'F', '8', '7', 'a'};
    Put16(gif, width);
    Put16(gif, height);
    // The top bit announces the global table, and both three-bit fields hold bits - 1: 8 bits give
    // 0xF7, 2 bits give 0x91.
    gif.push_back(static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    gif.push_back(0);  // background index
    gif.push_back(0);  // aspect ratio
    for (int i = 0; i < (1 << bits); ++i) gif.insert(gif.end(), 3, static_cast<std::uint8_t>(i));
    gif.push_back(0x2C);
    Put16(gif, 0);
    Put16(gif, 0);
    Put16(gif, width);
    Put16(gif, height);
    gif.push_back(interlaced ? 0x40 : 0x00);
    gif.insert(gif.end(), imageData.begin(), imageData.end());
    gif.push_back(0x3B);
    return gif;
}

// giflib's write callback. Returning less than count would tell giflib that the write failed.
int AppendToBytes(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// giflib's image data for the same frame: EGifPutLine fed the rows in the order they are sent.
Bytes GiflibImageData(const Case& c, Bytes pixels) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToBytes, &error);
    EXPECT_NE(gif, nullptr);
    if (gif == nullptr) return {};
    // Only the number of entries matters: giflib takes the code size from it, and the table itself
    // is cut off below.
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(1 << c.codeSize, nullptr),
                                                                    GifFreeMapObject);
    EXPECT_EQ(EGifPutScreenDesc(gif, c.width, c.height, 8, 0, map.get()), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, c.width, c.height, c.interlaced, nullptr), GIF_OK);
    std::vector<int> rows;
    if (c.interlaced) {
        // giflib sets the interlace flag but does not reorder rows, so the four passes are made
        // here: a height of 5 gives rows 0, 4, 2, 1, 3.
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int row = first; row < c.height; row += step) rows.push_back(row);
    } else {
        for (int row = 0; row < c.height; ++row) rows.push_back(row);
    }
    for (const int row : rows)
        EXPECT_EQ(EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(row) * c.width, c.width), GIF_OK);
    // Closing flushes the data and writes the trailer, so it must come before the cut. With code
    // size 2 the image data starts at 6 + 7 + 12 + 10 = 35.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    // Signature, screen descriptor, global table, image descriptor; the trailer ends the file.
    const std::size_t start = 6 + 7 + (3u << c.codeSize) + 10;
    return Bytes(out.begin() + static_cast<std::ptrdiff_t>(start), out.end() - 1);
}

class GiflibReadsEncoder : public ::testing::TestWithParam<Case> {};

TEST_P(GiflibReadsEncoder, EveryPixel) {
    const Case& c = GetParam();
    const Bytes pixels = PixelsFor(c);
    const Bytes data = EncodeFrame(c.method, {c.width, c.height, c.codeSize, c.interlaced, 1u << c.codeSize}, pixels);
    EXPECT_NO_THROW(TraceImageData(data));
    const GiflibGif gif = DecodeWithGiflib(WrapInGif(data, c.width, c.height, c.interlaced));
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].interlaced, c.interlaced);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel vectors.
    EXPECT_TRUE(gif.frames[0].pixels == pixels) << "pixels differ";
}

// Greedy LZW that clears when code 4095 would be next makes the same codes whatever the
// dictionary's layout, and giflib makes the same sub-blocks, so its data must match exactly.
class LZWMatchesGiflib : public ::testing::TestWithParam<Case> {};

TEST_P(LZWMatchesGiflib, ByteForByte) {
    const Case& c = GetParam();
    const Bytes pixels = PixelsFor(c);
    const Bytes data = EncodeFrame(c.method, {c.width, c.height, c.codeSize, c.interlaced, 1u << c.codeSize}, pixels);
    EXPECT_TRUE(data == GiflibImageData(c, pixels)) << "image data differs";
}

// Seven code sizes, eight shapes, two row orders and three patterns give 336 cases per method.
// Noise at 640 x 480 fills the code table repeatedly, which exercises the clearing.
std::vector<Case> CasesOf(Method method) {
    const std::pair<int, int> shapes[] = {{1, 1}, {2, 3}, {17, 5}, {255, 1}, {1, 300}, {100, 100}, {640, 480}, {3000, 2}};
    std::vector<Case> cases;
    for (std::uint8_t codeSize = 2; codeSize <= 8; ++codeSize)
            for (const auto& [width, height] : shapes)
                for (const bool interlaced : {false, true})
                    for (const Pattern pattern : {Pattern::Noise, Pattern::Runs, Pattern::Flat})
                        cases.push_back({method, width, height, codeSize, interlaced, pattern});
    return cases;
}

std::vector<Case> BothMethods() {
    std::vector<Case> cases = CasesOf(Method::LZW);
    for (const Case& c : CasesOf(Method::RLE)) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Frames, GiflibReadsEncoder, ::testing::ValuesIn(BothMethods()),
                         [](const auto& info) { return NameOf(info.param); });
// LZW only, since RLE need not choose the codes giflib does.
INSTANTIATE_TEST_SUITE_P(Frames, LZWMatchesGiflib, ::testing::ValuesIn(CasesOf(Method::LZW)),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace quillon::test
