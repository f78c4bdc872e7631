// Whole images written by our writer, read back by giflib: every pixel index, colour table
// entry, extension and the version must be what the model held.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One image to write and read back. The shape and number of colours vary with the feature flags,
// and the name becomes part of the test's name.
struct WriterCase {
    std::string name;
    int width, height, colors;
    bool interlaced;
    bool transparent;     // a graphic control extension with a transparent index
    bool moreExtensions;  // a comment, a looping extension and an unknown application block
    std::uint8_t compression;
    bool globalTable;  // the colours go in the global table instead of the local one
};

std::vector<WriterCase> Cases() {
    std::vector<WriterCase> cases;
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{1, 1}, {7, 3}, {64, 64}, {255, 2}, {320, 200}, {4000, 3}};
    const int colorCounts[] = {1, 2, 5, 16, 129, 256};
    // Numbers the 36 combinations, and its remainders switch the features. For n = 3, a 1 by 1
    // image with 16 colours, it turns on interlacing, transparency and the global table.
    int n = 0;
    for (const Shape shape : shapes) {
        for (const int colors : colorCounts) {
            // Vary the other features over the table so every one meets every shape and depth.
            WriterCase c{"", shape.width, shape.height, colors, n % 2 == 1, n % 3 == 0, n % 4 == 1,
                         static_cast<std::uint8_t>(n % 5 == 2 ? 1 : 0), n % 7 == 3};
            // GoogleTest accepts only letters, digits and underscores in these names and wants
            // them unique. Shape and colour count alone make them differ; that case 3 becomes
            // 1x1_16colours_interlaced_transparent_global.
            c.name = std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_" + std::to_string(colors) +
                     "colours" + (c.interlaced ? "_interlaced" : "") + (c.transparent ? "_transparent" : "") +
                     (c.moreExtensions ? "_extensions" : "") + (c.compression ? "_rle" : "") +
                     (c.globalTable ? "_global" : "");
            cases.push_back(c);
            ++n;
        }
    }
    return cases;
}

class WriterAgainstGiflib : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterAgainstGiflib, GiflibReadsWhatTheModelHeld) {
    const WriterCase& c = GetParam();
    // The seed comes from the case alone, so a failing case gives the same image on the next run.
    // For 7 by 3 with 5 colours it is 217 + 21 + 5 = 243.
    std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.height * 7 + c.colors));
    TGIFImage image;
    image.CompressionMethod = c.compression;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height));
    frame.SetInterlaced(c.interlaced);
    // Must be a reference, so that the colours appended below land in the image's own table and
    // the other table stays empty.
    TGIFColorMap& map = c.globalTable ? static_cast<TGIFColorMap&>(image.Header.GlobalColorMap) : frame.LocalColorMap;
    for (int i = 0; i < c.colors; ++i) map.Append(random() & 0xFFFFFF);
    // Runs of random length, so both long strings and noise occur.
    for (std::size_t i = 0; i < frame.PixelDataSize;) {
        // The remainder keeps each index below the number of colours, so the writer has no reason
        // to refuse a pixel.
        const auto value = static_cast<std::uint8_t>(random() % static_cast<unsigned>(c.colors));
        // Runs are 1 to 9 pixels long, and the last is cut to what remains. As a run is at least
        // 1, the loop always moves on.
        const std::size_t run = std::min<std::size_t>(1 + random() % 9, frame.PixelDataSize - i);
        std::fill_n(frame.PixelData.get() + i, run, value);
        i += run;
    }
    if (c.transparent) {
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
        control->SetTransparentFlag(true);
        // The last colour is the transparent one; with a single colour that is index 0.
        control->SetTransparentIndex(c.colors - 1);
        control->SetFrameDelay(25);
        frame.ExtensionList.Add(std::move(control));
    }
    if (c.moreExtensions) {
        auto comment = std::make_unique<TGIFCommentExtension>(frame);
        comment->CommentLines.Add("made by the writer test");
        frame.ExtensionList.Add(std::move(comment));
        auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
        loop->LoopCount = 3;
        frame.ExtensionList.Add(std::move(loop));
        auto unknown = std::make_unique<TGIFUnknownAppExtension>(frame);
        // Eleven characters, the length of a GIF application identifier with its authentication
        // code. The loop extension's NETSCAPE2.0 is just as long.
        unknown->Identity = MakeIdentity("QUILLON_1.0");
        unknown->DataBlocks.push_back(std::make_unique<TGIFBlock>(200));
        std::fill(unknown->DataBlocks.back()->BlockBytes.begin(), unknown->DataBlocks.back()->BlockBytes.end(), 0x5A);
        frame.ExtensionList.Add(std::move(unknown));
    }

    MemoryStream out;
    image.SaveToStream(out);
    const test::GiflibGif gif = test::DecodeWithGiflib(out.Bytes());

    // Interlacing and a global table exist in 87a as well; here only an extension raises the
    // version.
    const bool needs89a = c.transparent || c.moreExtensions;
    EXPECT_EQ(gif.version, needs89a ? "89a" : "87a");
    EXPECT_EQ(gif.screenWidth, c.width);
    EXPECT_EQ(gif.screenHeight, c.height);
    ASSERT_EQ(gif.frames.size(), 1u);
    const test::GiflibFrame& decoded = gif.frames[0];
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.interlaced, c.interlaced);
    // The model's pixels were filled without regard to interlacing, so equality in the interlaced
    // cases shows that the rows were put in the right order.
    EXPECT_EQ(decoded.pixels, Bytes(frame.PixelData.get(), frame.PixelData.get() + frame.PixelDataSize));

    const auto& table = c.globalTable ? gif.globalTable : decoded.localTable;
    // Exactly one table may be in the file: the one that was not filled must be absent, not
    // written empty.
    EXPECT_FALSE(c.globalTable ? decoded.localTable.has_value() : gif.globalTable.has_value());
    ASSERT_TRUE(table.has_value());
    // The file holds a power of two: 5 colours have a depth of 3 and give 8 entries. The loop
    // below expects zeros in the last three.
    ASSERT_EQ(table->colors.size(), static_cast<std::size_t>(1) << map.BitDepth());
    for (std::size_t i = 0; i < table->colors.size(); ++i) {
        const TColor expected = static_cast<int>(i) < c.colors ? map.ColorAt(static_cast<int>(i)) : 0;
        const test::GiflibColor& got = table->colors[i];
        // TColor keeps red in the lowest byte and blue in the third, so giflib's parts are put
        // together in that order.
        EXPECT_EQ(got.red | (got.green << 8) | (got.blue << 16), static_cast<int>(expected)) << "entry " << i;
    }

    // Listed in the order in which they were added to the frame, since the writer must keep it.
    // Numbers are low byte first: the delay 25 is 25, 0 and the loop count 3 is 3, 0.
    std::vector<test::GiflibExtension> expected;
    if (c.transparent)
        expected.push_back({0xF9, {{0x01, 25, 0, static_cast<std::uint8_t>(c.colors - 1)}}});
    if (c.moreExtensions) {
        const std::string comment = "made by the writer test";
        expected.push_back({0xFE, {Bytes(comment.begin(), comment.end())}});
        const std::string netscape = "NETSCAPE2.0", ours = "QUILLON_1.0";
        expected.push_back({0xFF, {Bytes(netscape.begin(), netscape.end()), {0x01, 3, 0}}});
        expected.push_back({0xFF, {Bytes(ours.begin(), ours.end()), Bytes(200, 0x5A)}});
    }
    // Ends the test on a mismatch, because the loop indexes both lists.
    ASSERT_EQ(decoded.extensions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(decoded.extensions[i].label, expected[i].label) << "extension " << i;
        EXPECT_EQ(decoded.extensions[i].blocks, expected[i].blocks) << "extension " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, WriterAgainstGiflib, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
