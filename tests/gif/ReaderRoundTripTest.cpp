/*
 * Builds images in memory, saves them, loads the bytes back and demands the same image. ImageText
 * puts header, tables, frame fields and extensions into one string, so a single comparison covers
 * them; the pixels are compared apart. ExpectRoundTrip joins these steps and saves the copy once
 * more, while the tests that call it only supply images. Contents come from seeded generators and
 * so repeat from run to run. Frames without their own colours draw on the global table, which has
 * to be filled before they are added. The last test copies with Assign instead of going through a
 * file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFUnknownExtension.h"
#include "platform/core/Stream.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Everything a GIF file carries about an image, as text, with colour tables padded with black
// to the power of two they are written as.
std::string TableText(const TGIFColorMap& map) {
    std::ostringstream out;
    // An absent table needs its own case, because 1 << BitDepth is at least 1. A table of 5
    // colours is written as 8, so the original prints three zeros where the copy has three entries
    // it read.
    const int written = map.ColorCount() == 0 ? 0 : 1 << map.BitDepth();
    out << written << " colours:";
    for (int i = 0; i < written; ++i) out << ' ' << std::hex << (i < map.ColorCount() ? map.ColorAt(i) : 0) << std::dec;
    return out.str();
}

std::string LinesText(const StringList& lines) {
    std::string text;
    for (const std::string& line : lines) text += "[" + line + "]";
    return text;
}

std::string ExtensionText(const TGIFExtension& extension) {
    std::ostringstream out;
    out << extension.ClassName() << ' ';
    if (const auto* control = dynamic_cast<const TGIFGraphicControlExtension*>(&extension)) {
        for (const auto byte : control->ControlBlock) out << int(byte) << ' ';
    } else if (const auto* comment = dynamic_cast<const TGIFCommentExtension*>(&extension)) {
        out << LinesText(comment->CommentLines);
    } else if (const auto* text = dynamic_cast<const TGIFPlainTextExtension*>(&extension)) {
        for (const auto byte : text->TextBlock) out << int(byte) << ' ';
        out << LinesText(text->PlainTextLines);
    } else if (const auto* application = dynamic_cast<const TGIFApplicationExtension*>(&extension)) {
        out << std::string(application->Identity.begin(), application->Identity.end()) << ' ';
        if (const auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(application))
            out << loop->LoopCount << ' ' << loop->BufferSizeHint;
        if (const auto* unknown = dynamic_cast<const TGIFUnknownAppExtension*>(application))
            for (const auto& block : unknown->DataBlocks) out << '[' << std::string(block->BlockBytes.begin(), block->BlockBytes.end()) << ']';
    }
    // A type outside the branches above, such as TGIFUnknownExtension, leaves only its class name
    // here, so its label and blocks have to be compared through the saved bytes.
    return out.str();
}

std::string ImageText(TGIFImage& image) {
    std::ostringstream out;
    out << "screen " << image.Header.Width() << 'x' << image.Header.Height() << " background "
        << int(image.Header.BackgroundIndex()) << " aspect " << int(image.Header.AspectRatio()) << '\n'
        << "global " << TableText(image.Header.GlobalColorMap) << '\n';
    for (int i = 0; i < image.Frames.Count(); ++i) {
        TGIFSubImage& frame = *image.Frames.Frame(i);
        out << "frame " << i << ' ' << frame.Left() << ',' << frame.Top() << ' ' << frame.Width() << 'x'
            << frame.Height() << (frame.IsInterlaced() ? " interlaced" : "") << " transparency "
            << frame.HasTransparency << '\n'
            << "  local " << TableText(frame.LocalColorMap) << '\n';
        for (int e = 0; e < frame.ExtensionList.Count(); ++e)
            out << "  " << ExtensionText(*frame.ExtensionList.Extension(e)) << '\n';
    }
    return out.str();
}

Bytes Save(TGIFImage& image) {
    MemoryStream out;
    image.SaveToStream(out);
    return out.Bytes();
}

Bytes PixelsOf(const TGIFSubImage& frame) {
    return Bytes(frame.PixelData.get(), frame.PixelData.get() + frame.PixelDataSize);
}

// Saves the image, reads the bytes back and checks that the copy holds the same frames, pixels,
// tables and extensions, needs the same version, and saves to the same bytes again.
void ExpectRoundTrip(TGIFImage& image) {
    const Bytes bytes = Save(image);
    TGIFImage copy;
    std::vector<std::string> warnings;
    copy.WarningHandler = [&](const Object*, std::uint8_t, const std::string& message) { warnings.push_back(message); };
    MemoryStream in(bytes);
    copy.LoadFromStream(in);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(in.Position(), static_cast<std::int64_t>(bytes.size()));

    EXPECT_EQ(ImageText(copy), ImageText(image));
    ASSERT_EQ(copy.Frames.Count(), image.Frames.Count());
    for (int i = 0; i < image.Frames.Count(); ++i)
        EXPECT_TRUE(PixelsOf(*copy.Frames.Frame(i)) == PixelsOf(*image.Frames.Frame(i))) << "pixels of frame " << i;
    // Bytes 3 to 5 of a GIF file hold the version, after the three letters GIF. The copy must
    // arrive at the same version from what it read.
    EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 6), VersionSignature(copy.RequiredVersion()));
    copy.CompressionMethod = image.CompressionMethod;  // a setting of the writer, not of the file
    // Also catches differences that ImageText doesn't print.
    EXPECT_TRUE(Save(copy) == bytes) << "saving the copy writes other bytes";
}

TGIFSubImage& AddFrame(TGIFImage& image, std::uint16_t left, std::uint16_t top, std::uint16_t width,
                       std::uint16_t height, int localColors, unsigned seed) {
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(left, top, width, height);
    std::mt19937 random(seed);
    for (int i = 0; i < localColors; ++i) frame.LocalColorMap.Append(random() & 0xFFFFFF);
    // Runs of random length, so that the codes cover long strings as well as single pixels.
    const int colors = localColors > 0 ? localColors : image.Header.GlobalColorMap.ColorCount();
    // This distribution averages 4, so with the 1 added below a run is 5 pixels long on average
    // and at least 1, unless the frame ends first.
    std::geometric_distribution<int> runLength(0.2);
    for (std::size_t i = 0; i < frame.PixelDataSize;) {
        // The remainder keeps each index inside the table. colors must not be 0, so with no local
        // colours the global table needs entries by now; above 256 the cast would cut indices off.
        const auto value = static_cast<std::uint8_t>(random() % static_cast<unsigned>(colors));
        // The second condition cuts the last run at the frame's end. The inner loop alone advances
        // i, which is why the outer one has no step.
        for (int n = runLength(random) + 1; n > 0 && i < frame.PixelDataSize; --n) frame.PixelData[i++] = value;
    }
    return frame;
}

// The list takes ownership, and the reference stays good because only the pointer moves, not the
// object. Callers fill in the fields afterwards.
template <typename Extension>
Extension& AddExtension(TGIFSubImage& frame) {
    auto owned = std::make_unique<Extension>(frame);
    Extension& extension = *owned;
    frame.ExtensionList.Add(std::move(owned));
    return extension;
}

struct FrameCase {
    std::uint16_t width, height;
    int colors;
    bool interlaced;
    std::uint8_t method;
};

class ReadsBackWhatWasWritten : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReadsBackWhatWasWritten, OneFrame) {
    const FrameCase& c = GetParam();
    TGIFImage image;
    image.CompressionMethod = c.method;
    // The seed depends on the shape alone, so the LZW and RLE cases of one shape and colour count
    // encode the same pixels.
    TGIFSubImage& frame = AddFrame(image, 0, 0, c.width, c.height, c.colors, c.width * 31u + c.height);
    frame.SetInterlaced(c.interlaced);
    // Odd colour counts also get a transparent index, the last entry of the table: 16 for 17
    // colours, 0 for 1.
    if (c.colors % 2 == 1) {
        auto& control = AddExtension<TGIFGraphicControlExtension>(frame);
        control.SetTransparentFlag(true);
        control.SetTransparentIndex(c.colors - 1);
    }
    ExpectRoundTrip(image);
}

// Several colour counts sit on both sides of a power of two, where the written table size changes:
// 16 colours fill 16 entries, 17 need 32.
std::vector<FrameCase> FrameCases() {
    const std::pair<std::uint16_t, std::uint16_t> shapes[] = {{1, 1},   {2, 3},     {17, 5},  {255, 1},
                                                              {1, 300}, {100, 100}, {640, 480}, {3000, 2}};
    std::vector<FrameCase> cases;
    // Numbers the cases, of which each third one is interlaced. Three shares no factor with the
    // two methods, so interlacing falls on both: case 3 has method 0, case 6 method 1.
    int n = 0;
    for (const int colors : {1, 2, 3, 5, 16, 17, 100, 255, 256})
        for (const auto& [width, height] : shapes)
            for (const std::uint8_t method : {0, 1}) cases.push_back({width, height, colors, ++n % 3 == 0, method});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Frames, ReadsBackWhatWasWritten, ::testing::ValuesIn(FrameCases()),
                         [](const auto& info) {
                             const FrameCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                    std::to_string(c.colors) + "colours" + (c.interlaced ? "_interlaced" : "") +
                                    (c.method == 1 ? "_rle" : "_lzw");
                         });

// Three frames that carry every kind of extension, with a global table and local ones.
void AddFramesWithEveryExtension(TGIFImage& image) {
    // The last entry is 31 times each byte, 217, 155 and 93, so no byte carries into the next and
    // the 32 colours differ.
    for (int i = 0; i < 32; ++i) image.Header.GlobalColorMap.Append(static_cast<TColor>(i * 0x070503));

    TGIFSubImage& first = AddFrame(image, 0, 0, 20, 10, 0, 1);
    // The order in which this frame gets its extensions matters: the copy test expects the control
    // extension at index 0 and the comment at index 2.
    auto& control = AddExtension<TGIFGraphicControlExtension>(first);
    control.SetTransparentFlag(true);
    control.SetTransparentIndex(3);
    control.SetDisposalCode(2);
    control.SetFrameDelay(7);
    auto& loop = AddExtension<TGIFAppExtNSLoop>(first);
    loop.LoopCount = 4;
    loop.BufferSizeHint = 100000;
    // 255 characters is the longest line one GIF sub-block can carry, since its length is a single
    // byte.
    AddExtension<TGIFCommentExtension>(first).CommentLines = StringList{"one", std::string(255, 'c')};

    TGIFSubImage& second = AddFrame(image, 5, 2, 7, 9, 200, 2);
    second.SetInterlaced(true);
    auto& text = AddExtension<TGIFPlainTextExtension>(second);
    text.TextBlock = {12, 1, 0, 2, 0, 30, 0, 8, 0, 6, 8, 1, 0};
    text.PlainTextLines = StringList{"plain", "text"};
    auto& unknown = AddExtension<TGIFUnknownAppExtension>(second);
    unknown.Identity = MakeIdentity("QUILLONT1.0");
    for (const std::string data : {"abc", "de"}) {
        unknown.DataBlocks.push_back(std::make_unique<TGIFBlock>(static_cast<std::uint8_t>(data.size())));
        std::copy(data.begin(), data.end(), unknown.DataBlocks.back()->BlockBytes.begin());
    }
    AddFrame(image, 30, 1, 3, 3, 0, 3);
}

TEST(ReadsBackWhatWasWritten, FramesWithEveryExtensionAndBothKindsOfTable) {
    TGIFImage image;
    AddFramesWithEveryExtension(image);

    // A last frame of extensions only, as before the trailer.
    auto owned = std::make_unique<TGIFSubImage>(&image);
    // The extension is tied to its frame by address, which stays the same when the pointer moves
    // into the image.
    AddExtension<TGIFCommentExtension>(*owned).CommentLines = StringList{"the end"};
    image.AddFrame(std::move(owned));

    ExpectRoundTrip(image);
}

TEST(ImageCopy, FramesCarryIndependentCopiesOfEveryExtension) {
    TGIFImage image;
    AddFramesWithEveryExtension(image);
    auto& unlabelled = AddExtension<TGIFUnknownExtension>(*image.Frames.Frame(2));
    unlabelled.Label = 0x42;
    unlabelled.DataBlocks.push_back(std::make_unique<TGIFBlock>(2));
    unlabelled.DataBlocks.back()->BlockBytes = {7, 8};

    TGIFImage copy;
    copy.Assign(image);
    EXPECT_EQ(ImageText(copy), ImageText(image));
    EXPECT_EQ(Save(copy), Save(image));
    ASSERT_EQ(copy.Frames.Count(), image.Frames.Count());
    for (int i = 0; i < copy.Frames.Count(); ++i) {
        TGIFSubImage& frame = *copy.Frames.Frame(i);
        ASSERT_EQ(frame.ExtensionList.Count(), image.Frames.Frame(i)->ExtensionList.Count());
        for (int e = 0; e < frame.ExtensionList.Count(); ++e) {
            // Each copied extension must point to the frame that holds it now, not to the source's
            // frame.
            EXPECT_EQ(frame.ExtensionList.Extension(e)->OwnerFrame, &frame);
            EXPECT_NE(frame.ExtensionList.Extension(e), image.Frames.Frame(i)->ExtensionList.Extension(e));
        }
    }
    EXPECT_EQ(copy.Frames.Frame(0)->ControlExtension, copy.Frames.Frame(0)->ExtensionList.Extension(0));

    // The copies do not share their blocks: changing the source leaves them as they were.
    const Bytes saved = Save(copy);
    // Changing a byte inside the block, not the list of blocks, is what would show through if both
    // images pointed to the same TGIFBlock.
    unlabelled.DataBlocks.back()->BlockBytes[0] = 9;
    dynamic_cast<TGIFCommentExtension&>(*image.Frames.Frame(0)->ExtensionList.Extension(2)).CommentLines = StringList{"x"};
    EXPECT_EQ(Save(copy), saved);
}

}  // namespace
}  // namespace quillon
