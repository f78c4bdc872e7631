// The quantizer counts an image's distinct colours before it builds a tree, and the mapping runs a
// row at a time: both must give what the octree fed pixel by pixel and the search asked pixel by
// pixel give. Images: every frame of the README's examples (decoded by giflib), randomised colour
// tables with and without reserved colours, and images of exactly as many colours as allowed and
// one more, each against the tree built from the first pixel on as the reference.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "reduce/ColorLookup.h"
#include "reduce/ColorQuantizer.h"
#include "reduce/DitherEngine.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

struct Exported {
    int count = 0;
    std::array<PaletteEntry, 256> colors{};
    bool builtTree = false;
};

Exported Quantize(Bitmap& image, int limit, const std::vector<PaletteEntry>& reserved, bool countFirst) {
    TColorQuantizer quantizer(limit, 8, countFirst);
    quantizer.ReserveColors(reserved);
    TDIBReader reader(image, PixelFormat::Bits24);
    quantizer.ScanRows(reader);
    Exported out;
    out.builtTree = quantizer.TreeRoot != nullptr;
    out.count = quantizer.ExportColors(out.colors);
    return out;
}

// The indices the search gives pixel by pixel in serpentine order, through the plain engine.
std::vector<std::uint8_t> MapPixelByPixel(Bitmap& image, const Palette& palette) {
    TFastColorLookup search(&palette);
    TDitherEngine engine(image.GetWidth(), search);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
    std::uint8_t r, g, b;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const std::uint8_t* s = image.ScanLine(y);
        std::uint8_t* d = indices.data() + static_cast<std::size_t>(y) * image.GetWidth();
        for (int c = engine.Column; c >= 0 && c < image.GetWidth(); c = engine.Column)
            d[c] = engine.MapPixel(s[3 * c + 2], s[3 * c + 1], s[3 * c], r, g, b);
        engine.AdvanceRow();
    }
    return indices;
}

struct Distinct {
    int colours;
    bool system;  // the limit of "QuantizeWindows"
};

// Compares counting with the reference for one image: the exported colours, whether the tree was
// needed, and the pixels mapped onto the palette a row at a time and one by one.
void ExpectSameAsReference(Bitmap& image, int distinct, const std::vector<PaletteEntry>& reserved, bool system) {
    const int limit = system ? 236 : 256;
    const Exported counted = Quantize(image, limit, reserved, true);
    const Exported reference = Quantize(image, limit, reserved, false);
    ASSERT_EQ(counted.count, reference.count);
    for (int i = 0; i < counted.count; ++i) ASSERT_EQ(counted.colors[i], reference.colors[i]) << "entry " << i;
    // The colours are more than allowed exactly when the tree is needed (reserved ones included).
    if (distinct >= 0) {
        EXPECT_EQ(counted.builtTree, distinct > limit);
    }

    const PaletteHandle palette = MakeReductionPalette(image, system ? reduction::QuantizeWindows : reduction::Quantize, 8,
                                                       reserved);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
    ASSERT_TRUE(MapToPalette(image, *palette, reduction::Quantize, 0, rows.data()));
    EXPECT_EQ(rows, MapPixelByPixel(image, *palette));
    // On a palette of few colours most pixels take the answer the first colour of their 15-bit
    // key was given, so the order in which the rows meet the colours shows.
    const PaletteHandle few = MakeReductionPalette(image, reduction::Windows20, 8);
    ASSERT_TRUE(MapToPalette(image, *few, reduction::Windows20, 0, rows.data()));
    EXPECT_EQ(rows, MapPixelByPixel(image, *few));
}

std::unique_ptr<Bitmap> FromGiflibFrame(const test::GiflibGif& gif, const test::GiflibFrame& frame) {
    const auto& table = frame.localTable ? *frame.localTable : *gif.globalTable;
    auto image = std::make_unique<Bitmap>(frame.width, frame.height, PixelFormat::Bits24);
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = image->ScanLine(y);
        for (int x = 0; x < frame.width; ++x, row += 3) {
            const test::GiflibColor& c = table.colors.at(frame.pixels[static_cast<std::size_t>(y) * frame.width + x]);
            row[0] = c.blue;
            row[1] = c.green;
            row[2] = c.red;
        }
    }
    return image;
}

TEST(ExactColourPath, EveryReadmeExampleFrameReducesAsTheTreeDoes) {
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() + "/docs/examples")) {
        if (entry.path().extension() != ".gif") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        const test::GiflibGif gif = test::DecodeWithGiflib(bytes);
        for (const test::GiflibFrame& frame : gif.frames) {
            SCOPED_TRACE(entry.path().filename().string() + " frame " + std::to_string(frames));
            const std::unique_ptr<Bitmap> image = FromGiflibFrame(gif, frame);
            for (const bool system : {false, true}) ExpectSameAsReference(*image, -1, {}, system);
            // The exact colours a job asks for: the frame's first pixel and one it lacks.
            const std::uint8_t* first = image->ScanLine(0);
            ExpectSameAsReference(*image, -1, {PaletteEntry{first[2], first[1], first[0], 0}, PaletteEntry{1, 2, 3, 0}},
                                  false);
            ++frames;
        }
    }
    EXPECT_GE(frames, 7);  // six examples, one of them animated
}

// An image of the given number of distinct colours, each at least once, in runs of random length,
// some colours sharing the search's 15-bit key with others.
std::unique_ptr<Bitmap> RandomImage(std::mt19937& random, int colours, int width, int height,
                                    std::vector<std::uint32_t>& table) {
    table.clear();
    while (static_cast<int>(table.size()) < colours) {
        std::uint32_t c = random() & 0xFFFFFF;
        if (!table.empty() && random() % 3 == 0) c = (table[random() % table.size()] & 0xF8F8F8) | (random() & 0x070707);
        if (std::find(table.begin(), table.end(), c) == table.end()) table.push_back(c);
    }
    auto image = std::make_unique<Bitmap>(width, height, PixelFormat::Bits24);
    std::size_t next = 0;  // the colours first in turn, so that each occurs
    std::uint32_t colour = 0;
    int runLeft = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image->ScanLine(y);
        for (int x = 0; x < width; ++x, row += 3) {
            if (runLeft-- <= 0) {
                colour = next < table.size() ? table[next++] : table[random() % table.size()];
                runLeft = static_cast<int>(random() % 6);
            }
            row[0] = static_cast<std::uint8_t>(colour >> 16);
            row[1] = static_cast<std::uint8_t>(colour >> 8);
            row[2] = static_cast<std::uint8_t>(colour);
        }
    }
    return image;
}

PaletteEntry EntryOf(std::uint32_t c) {
    return PaletteEntry{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16), 0};
}

TEST(ExactColourPath, RandomisedTablesReduceAsTheTreeDoes) {
    std::mt19937 random(34);
    for (int round = 0; round < 60; ++round) {
        const int colours = 1 + static_cast<int>(random() % 320);
        const bool system = round % 3 == 0;
        std::vector<std::uint32_t> table;
        const std::unique_ptr<Bitmap> image = RandomImage(random, colours, 40 + static_cast<int>(random() % 50),
                                                          20 + static_cast<int>(random() % 30), table);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(colours) + " colours");
        // Reserved colours: none, or one of the image's and one it lacks.
        std::vector<PaletteEntry> reserved;
        int distinct = colours;
        if (round % 2 == 1) {
            reserved = {EntryOf(table[random() % table.size()]), EntryOf(0x123456)};
            if (std::find(table.begin(), table.end(), 0x123456u) != table.end()) continue;
        }
        ExpectSameAsReference(*image, distinct, reserved, system);
    }
}

TEST(ExactColourPath, AsManyColoursAsAllowedAndOneMore) {
    std::mt19937 random(257);
    for (const Distinct d : {Distinct{256, false}, Distinct{257, false}, Distinct{236, true}, Distinct{237, true}}) {
        SCOPED_TRACE(std::to_string(d.colours) + (d.system ? " with system colours" : ""));
        std::vector<std::uint32_t> table;
        const std::unique_ptr<Bitmap> image = RandomImage(random, d.colours, 64, 24, table);
        ExpectSameAsReference(*image, d.colours, {}, d.system);
        // A reserved colour that occurs counts as one of the allowed ones, as in the tree.
        ExpectSameAsReference(*image, d.colours, {EntryOf(table[5])}, d.system);
    }
}

}  // namespace
}  // namespace quillon
