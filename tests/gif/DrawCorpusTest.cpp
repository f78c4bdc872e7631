// Our drawing against giflib over the shared corpus: every file giflib reads is composed frame by
// frame (the frame sequencer, and gifdump --png for the first and the last frame) and compared,
// pixel for pixel, with a composition of giflib's frames written here from the GIF89a rules:
// the screen starts transparent; disposal 2 clears the frame's area to transparent, 3 restores
// what was there before it; transparent pixels leave the screen alone; frames are cut at the screen.
// Two of our own rules take over where no decoder has a colour to give: a frame without any
// colour table uses frame 0's table, and an index past the table is black.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/FrameSequencer.h"
#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "tests/gif/GiflibRefusedCorpus.h"
#include "tests/support/GifdumpRun.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rgba = std::vector<std::uint8_t>;  // a whole screen, 4 bytes per pixel

const fs::path Corpus = fs::path(SharedDir()) / "corpus" / "wuffs";
const char* const NoCorpus = "no_corpus";

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> names;
    for (const fs::path& folder : {Corpus, Corpus / "artificial-gif"}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".gif") names.push_back(fs::relative(entry.path(), Corpus).string());
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back(NoCorpus);
    return names;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Control {
    int disposal = 0;
    std::optional<int> transparent;
};

// The first graphic control extension before the frame, as our model takes it.
Control ControlOf(const GiflibFrame& frame) {
    for (const GiflibExtension& e : frame.extensions)
        if (e.label == 0xF9 && !e.blocks.empty() && e.blocks[0].size() >= 4) {
            const std::vector<std::uint8_t>& b = e.blocks[0];
            Control control{(b[0] >> 2) & 7, std::nullopt};
            if (b[0] & 1) control.transparent = b[3];
            return control;
        }
    return {};
}

std::vector<Rgba> ComposeGiflibFrames(const GiflibGif& gif) {
    const int width = gif.screenWidth, height = gif.screenHeight;
    std::vector<Rgba> screens;
    Rgba screen(static_cast<std::size_t>(width) * height * 4, 0), previous;
    const auto forEachScreenPixel = [&](const GiflibFrame& f, auto&& visit) {
        for (int y = std::max(0, f.top); y < std::min(height, f.top + f.height); ++y)
            for (int x = std::max(0, f.left); x < std::min(width, f.left + f.width); ++x)
                visit(x, y, (static_cast<std::size_t>(y) * width + x) * 4);
    };
    for (std::size_t k = 0; k < gif.frames.size(); ++k) {
        const GiflibFrame& frame = gif.frames[k];
        if (k > 0) {
            const GiflibFrame& last = gif.frames[k - 1];
            const int disposal = ControlOf(last).disposal;
            forEachScreenPixel(last, [&](int, int, std::size_t at) {
                if (disposal == 2) std::fill_n(screen.begin() + static_cast<std::ptrdiff_t>(at), 4, 0);
                if (disposal == 3) std::copy_n(previous.begin() + static_cast<std::ptrdiff_t>(at), 4, screen.begin() + static_cast<std::ptrdiff_t>(at));
            });
        }
        const Control control = ControlOf(frame);
        if (control.disposal == 3) previous = screen;
        const std::optional<GiflibColorTable>& table =
            frame.localTable ? frame.localTable : gif.globalTable ? gif.globalTable : gif.frames[0].localTable;
        forEachScreenPixel(frame, [&](int x, int y, std::size_t at) {
            const int index = frame.pixels[static_cast<std::size_t>(y - frame.top) * frame.width + (x - frame.left)];
            if (control.transparent == index) return;
            GiflibColor colour;
            if (table && index < static_cast<int>(table->colors.size())) colour = table->colors[index];
            screen[at] = colour.red;
            screen[at + 1] = colour.green;
            screen[at + 2] = colour.blue;
            screen[at + 3] = 255;
        });
        screens.push_back(screen);
    }
    return screens;
}

Rgba BytesOf(const Canvas& canvas) {
    Rgba bytes;
    for (int y = 0; y < canvas.Height(); ++y)
        bytes.insert(bytes.end(), canvas.Row(y), canvas.Row(y) + canvas.Width() * 4);
    return bytes;
}

// The first differing pixel, for the failure message.
std::string FirstDifference(const Rgba& ours, const Rgba& expected, int width) {
    for (std::size_t i = 0; i + 3 < std::min(ours.size(), expected.size()); i += 4)
        if (!std::equal(ours.begin() + static_cast<std::ptrdiff_t>(i), ours.begin() + static_cast<std::ptrdiff_t>(i + 4),
                        expected.begin() + static_cast<std::ptrdiff_t>(i)))
            return "pixel " + std::to_string(i / 4 % width) + "," + std::to_string(i / 4 / width) + ": ours " +
                   std::to_string(ours[i]) + " " + std::to_string(ours[i + 1]) + " " + std::to_string(ours[i + 2]) +
                   " " + std::to_string(ours[i + 3]) + ", giflib " + std::to_string(expected[i]) + " " +
                   std::to_string(expected[i + 1]) + " " + std::to_string(expected[i + 2]) + " " +
                   std::to_string(expected[i + 3]);
    return "sizes " + std::to_string(ours.size()) + " and " + std::to_string(expected.size());
}

class DrawCorpusTest : public testing::TestWithParam<std::string> {};

TEST_P(DrawCorpusTest, EveryComposedFrameEqualsGiflibs) {
    if (GetParam() == NoCorpus) GTEST_SKIP() << "no shared corpus at " << Corpus;
    const fs::path file = Corpus / GetParam();
    const Bytes bytes = ReadBytes(file);
    GiflibGif reference;
    try {
        reference = DecodeWithGiflib(bytes);
    } catch (const std::runtime_error& e) {
        // What our drawing makes of these is pinned in a table.
        EXPECT_TRUE(GiflibRefuses(GetParam()))
            << "giflib refuses it (" << e.what() << "): pin it in tests/gif/GiflibRefusedCorpus.h";
        return;
    }
    const std::vector<Rgba> expected = ComposeGiflibFrames(reference);

    TGIFImage image;
    MemoryStream stream(bytes);
    image.LoadFromStream(stream);
    ASSERT_EQ(image.GetWidth(), reference.screenWidth);
    ASSERT_EQ(image.GetHeight(), reference.screenHeight);
    FrameSequencer player(image);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_TRUE(player.Advance()) << "frame " << k;
        // Our model may keep extensions after the last image as a frame without one; it is not shown.
        ASSERT_EQ(player.FrameIndex(), static_cast<int>(k));
        const Rgba ours = BytesOf(player.Screen());
        ASSERT_TRUE(ours == expected[k]) << "frame " << k << ", " << FirstDifference(ours, expected[k], image.GetWidth());
    }
    if (player.Advance()) {
        EXPECT_EQ(player.FrameIndex(), 0) << "a new pass starts with frame 0";
    }

    // The tool writes the same screens.
    const fs::path png = ProcessTempDir("quillon_draw_corpus") += ".png";
    for (const std::size_t k : {std::size_t{0}, expected.size() - 1}) {
        const GifdumpOutcome run =
            RunGifdump("--png " + file.string() + " " + png.string() + " --frame " + std::to_string(k));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const RgbaPicture picture = ReadPng(png);
        EXPECT_EQ(picture.width, reference.screenWidth);
        EXPECT_TRUE(picture.rgba == expected[k])
            << "gifdump frame " << k << ", " << FirstDifference(picture.rgba, expected[k], reference.screenWidth);
    }
    fs::remove(png);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DrawCorpusTest, testing::ValuesIn(CorpusFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quillon::test
