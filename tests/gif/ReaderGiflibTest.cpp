/*
 * Holds our GIF reader against giflib: both decode the same bytes, and screen fields, colour
 * tables, frame rectangles and pixels must agree. The list of sources is built when googletest
 * expands the parameters, but a made file is written only when its own test asks for its bytes.
 * After the whole-image comparison the test reads the bytes again through FrameByFrameReader and
 * checks that against the same giflib result. A file giflib refuses ends its test early, after a
 * lookup in the list of refused files. A separate test checks how the pixel limit adds up over
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif/FrameByFrameReader.h"
#include "gif/GIFExtension.h"
#include "gif/GIFMessages.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"
#include "reduce/GIFException.h"
#include "tests/gif/GifBytes.h"
#include "tests/gif/GiflibRefusedCorpus.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file of the shared corpus, or one ImageMagick makes when the test runs; neither when the
// corpus is missing, so that the run reports the skip instead of quietly testing less.
struct Source {
    // Ends up as the googletest parameter name, so it may hold only letters, digits and
    // underscores and must be unique; for a made file it is also the output file's name.
    std::string name;
    fs::path corpusFile;           // empty for a made file
    std::string convertArguments;  // the arguments of `convert` before the output name
    // For a made file: that it holds what it was made for.
    std::function<bool(TGIFImage&)> covers;
};

template <typename Extension>
bool HasExtension(TGIFImage& image) {
    for (int i = 0; i < image.Frames.Count(); ++i)
        for (int e = 0; e < image.Frames.Frame(i)->ExtensionList.Count(); ++e)
            if (dynamic_cast<Extension*>(image.Frames.Frame(i)->ExtensionList.Extension(e))) return true;
    return false;
}

bool HasLocalTable(TGIFImage& image) {
    for (int i = 0; i < image.Frames.Count(); ++i)
        if (image.Frames.Frame(i)->LocalColorMap.ColorCount() > 0) return true;
    return false;
}

const char* const ConvertProgram = "/usr/bin/convert";

// Files that cover what the issue asks: interlaced frames, transparency, several frames with
// local and global tables, code sizes 2 to 8, comments and looping extensions.
std::vector<Source> MadeFiles() {
    // Each covers check runs on the image our reader loaded. If convert drops the interlacing or
    // puts several frames on one table, the test fails instead of passing on a file without the
    // feature.
    std::vector<Source> sources = {
        {"im_interlaced", {}, "-size 64x48 gradient:red-blue -colors 200 -interlace GIF",
         [](TGIFImage& image) { return image.Frames.Frame(0)->IsInterlaced(); }},
        {"im_interlaced_odd_height", {}, "-seed 3 -size 33x29 plasma:fractal -colors 100 -interlace GIF",
         [](TGIFImage& image) { return image.Frames.Frame(0)->IsInterlaced(); }},
        {"im_transparent", {}, "-size 32x32 xc:none -fill red -draw \"circle 16,16 16,4\"",
         [](TGIFImage& image) { return image.Frames.Frame(0)->HasTransparency; }},
        {"im_frames_local_tables", {}, "-delay 10 -loop 3 -size 30x20 xc:red gradient:blue-yellow plasma:green-white",
         [](TGIFImage& image) { return image.Frames.Count() == 3 && HasLocalTable(image); }},
        {"im_frames_global_table", {}, "-delay 10 -size 30x20 xc:red gradient:blue-yellow +map",
         [](TGIFImage& image) { return image.Frames.Count() == 2 && !HasLocalTable(image); }},
        {"im_comment", {}, "-size 30x20 gradient:white-black -colors 16 -set comment \"a comment\"",
         HasExtension<TGIFCommentExtension>},
        {"im_loop_forever", {}, "-delay 5 -loop 0 -size 12x9 xc:yellow xc:blue", HasExtension<TGIFAppExtNSLoop>},
        {"im_large", {}, "-seed 5 -size 700x500 plasma:fractal -colors 256",
         [](TGIFImage& image) { return image.Frames.Frame(0)->ActiveColorMap().BitDepth() == 8; }},
    };
    // Colour counts that make code sizes 2 to 8.
    for (const int colors : {3, 8, 16, 32, 64, 128, 256}) {
        // The bits needed for the highest index, not for the count: 16 colours have 15 as their
        // highest index, so 4 bits, while bit_width(16) would give 5. Likewise 3 colours give 2
        // and 256 give 8.
        const int bits = std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(colors - 1))));
        // bits is captured by value because the check is called long after this iteration is over.
        sources.push_back({"im_colors_" + std::to_string(colors), {},
                           "-seed 7 -size 90x61 plasma:fractal -colors " + std::to_string(colors),
                           [bits](TGIFImage& image) { return image.Frames.Frame(0)->ActiveColorMap().BitDepth() == bits; }});
    }
    return sources;
}

const fs::path Corpus = fs::path(SharedDir()) / "corpus";

// Without the corpus a single entry with neither file nor arguments takes its place; the test
// recognises that pair of empty fields and skips. The made files are added in both cases, so they
// run even when the corpus is missing.
std::vector<Source> AllSources() {
    std::vector<Source> sources;
    if (!fs::is_directory(Corpus)) {
        sources.push_back({"shared_corpus", {}, {}, {}});
    } else {
        for (const auto& entry : fs::recursive_directory_iterator(Corpus)) {
            if (entry.path().extension() != ".gif") continue;
            std::string name = fs::relative(entry.path(), Corpus).string();
            // For example, a/b-1.gif becomes a_b_1_gif. Paths must still differ after this, since
            // googletest stops on a repeated parameter name. The cast keeps isalnum defined for
            // bytes above 127.
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            sources.push_back({name, entry.path(), {}, {}});
        }
    }
    for (Source& made : MadeFiles()) sources.push_back(std::move(made));
    return sources;
}

// A file that can't be opened gives an empty result rather than an error; the test's assertion on
// empty bytes catches it.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Must not be called for the missing-corpus entry, which would run convert without arguments. A
// made file is written anew on every call, under its own name, so different sources don't share an
// output.
Bytes BytesOf(const Source& source) {
    if (!source.corpusFile.empty()) return ReadBytes(source.corpusFile);
    const fs::path directory = fs::path(BinaryDir()) / "reader-imagemagick";
    fs::create_directories(directory);
    const fs::path output = directory / (source.name + ".gif");
    const std::string command = std::string(ConvertProgram) + " " + source.convertArguments + " \"" + output.string() + "\"";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    return ReadBytes(output);
}

void ExpectSameTable(const TGIFColorMap& ours, const std::optional<GiflibColorTable>& theirs) {
    if (!theirs) {
        EXPECT_EQ(ours.ColorCount(), 0);
        return;
    }
    // The assertion leaves only this helper, not the calling test, but that is enough to keep the
    // loop below from indexing past the end of giflib's table.
    ASSERT_EQ(ours.ColorCount(), static_cast<int>(theirs->colors.size()));
    for (int i = 0; i < ours.ColorCount(); ++i) {
        const std::uint8_t* entry = ours.Triples() + 3 * i;
        EXPECT_EQ((GiflibColor{entry[0], entry[1], entry[2]}), theirs->colors[static_cast<std::size_t>(i)])
            << "entry " << i;
    }
}

class AgreesWithGiflib : public ::testing::TestWithParam<Source> {};

TEST_P(AgreesWithGiflib, PixelsTablesAndRectangles) {
    if (GetParam().corpusFile.empty() && GetParam().convertArguments.empty())
        GTEST_SKIP() << "no shared corpus at " << Corpus;
    const Bytes bytes = BytesOf(GetParam());
    ASSERT_FALSE(bytes.empty());

    TGIFImage image;
    MemoryStream stream(bytes);
    GiflibGif theirs;
    try {
        theirs = DecodeWithGiflib(bytes);
    } catch (const std::runtime_error& rejected) {
        // Decoders differ on what they refuse; what ours makes of these is pinned in a table.
        const std::string relative =
            GetParam().corpusFile.empty() ? "" : fs::relative(GetParam().corpusFile, Corpus / "wuffs").string();
        EXPECT_TRUE(GiflibRefuses(relative))
            << "giflib refuses it (" << rejected.what() << "): pin it in tests/gif/GiflibRefusedCorpus.h";
        return;
    }
    image.LoadFromStream(stream);
    if (GetParam().covers) {
        // The covers checks call Frame(0) without looking at the count, so an image with no frames
        // has to stop here.
        ASSERT_GT(image.Frames.Count(), 0);
        EXPECT_TRUE(GetParam().covers(image)) << "the file lacks what it was made for";
    }

    EXPECT_EQ(image.Header.Width(), theirs.screenWidth);
    EXPECT_EQ(image.Header.Height(), theirs.screenHeight);
    EXPECT_EQ(image.Header.BackgroundIndex(), theirs.backgroundIndex);
    ExpectSameTable(image.Header.GlobalColorMap, theirs.globalTable);

    // giflib keeps the extensions after the last image apart; we make a frame of them.
    std::vector<TGIFSubImage*> frames;
    for (int i = 0; i < image.Frames.Count(); ++i)
        if (!image.Frames.Frame(i)->IsEmpty()) frames.push_back(image.Frames.Frame(i));
    // From here both lists are indexed with the same i, which counts only frames with pixels and
    // so can be lower than the index in image.Frames.
    ASSERT_EQ(frames.size(), theirs.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const TGIFSubImage& ours = *frames[i];
        const GiflibFrame& frame = theirs.frames[i];
        EXPECT_EQ((std::vector<int>{ours.Left(), ours.Top(), ours.Width(), ours.Height()}),
                  (std::vector<int>{frame.left, frame.top, frame.width, frame.height}));
        EXPECT_EQ(ours.IsInterlaced(), frame.interlaced);
        ExpectSameTable(ours.LocalColorMap, frame.localTable);
        EXPECT_TRUE(Bytes(ours.PixelData.get(), ours.PixelData.get() + ours.PixelDataSize) == frame.pixels)
            << "pixels differ";
    }

    // Read one frame at a time, each frame holds the same pixels while it is the one read, and
    // only it holds any.
    TGIFImage oneByOne;
    MemoryStream again(bytes);
    FrameByFrameReader reader(oneByOne, again);
    std::size_t shown = 0;
    while (TGIFSubImage* frame = reader.Next()) {
        // The frame just returned is the last in the list and is left out: after the third call,
        // frames 0 and 1 must have no pixels.
        for (int i = 0; i + 1 < oneByOne.Frames.Count(); ++i)
            EXPECT_EQ(oneByOne.Frames.Frame(i)->PixelData, nullptr) << "frame " << i << " kept its pixels";
        // A frame of extensions only has no giflib counterpart, so shown doesn't advance.
        if (frame->IsEmpty()) continue;
        ASSERT_LT(shown, theirs.frames.size());
        EXPECT_TRUE(Bytes(frame->PixelData.get(), frame->PixelData.get() + frame->PixelDataSize) ==
                    theirs.frames[shown].pixels)
            << "pixels differ, read one by one, frame " << shown;
        ++shown;
    }
    // Catches a reader that stops early, which the checks inside the loop can't see.
    EXPECT_EQ(shown, theirs.frames.size());
}

// Frames read one at a time still count together against the image's limit: each frame's pixels
// are freed once the next is read, but the limit bounds the work of the whole file.
TEST(FrameByFrameReader, AllFramesTogetherStayWithinThePixelLimit) {
    Bytes frames;
    for (int i = 0; i < 3; ++i) frames = Join({frames, DescriptorBytes(0, 0, 10, 10), {2}, SubBlocks({0x44, 0x01})});
    const Bytes gif = Join({ScreenBytes(10, 10), frames, {0x3B}});
    // Three frames of 10 x 10 need 300 pixels in all, so 300 is the smallest limit that lets the
    // file through, and 299 fails at the third frame, when 200 are already counted.
    for (const std::uint64_t limit : {299u, 300u}) {
        TGIFImage image;
        image.PixelMemoryLimit = limit;
        MemoryStream stream(gif);
        FrameByFrameReader reader(image, stream);
        int read = 0;
        try {
            while (reader.Next()) ++read;
            // Reached only if Next runs out of frames without throwing, which is right for 300
            // alone.
            EXPECT_EQ(limit, 300u) << "read all with a limit of " << limit;
        } catch (const GIFException& error) {
            EXPECT_EQ(error.what(), gifmsg::OverPixelMemoryLimit(299, 10, 10, 200));
            EXPECT_EQ(limit, 299u);
            EXPECT_EQ(read, 2) << "refused before the third frame";
        }
        EXPECT_EQ(read, limit == 300u ? 3 : 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AgreesWithGiflib, ::testing::ValuesIn(AllSources()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillon::test
