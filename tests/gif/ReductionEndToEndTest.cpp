// Bitmaps through TGIFImage::Assign, the GIF writer and giflib's decoder: every decoded pixel must
// have the colour that the method's definition, or a brute-force nearest-colour search over the
// colours giflib decodes, gives its source colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibColor;
using test::GiflibFrame;
using test::GiflibGif;

// Light text with a soft edge on a dark background, as the job draws it.
std::unique_ptr<Bitmap> TextLikeBitmap() {
    auto b = std::make_unique<Bitmap>(40, 12);
    b->Fill(0x401000);
    for (int x = 4; x < 36; x += 5) {
        b->FillRect({x, 2, x + 2, 10}, 0xF0F0FF);
        b->FillRect({x + 2, 2, x + 3, 10}, 0x988880);
    }
    return b;
}

// Gradients, noise and a shape: far more than 256 colours.
std::unique_ptr<Bitmap> PhotoLikeBitmap() {
    auto b = std::make_unique<Bitmap>(67, 45);
    std::mt19937 random(7);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 67; ++x) {
            const int noise = static_cast<int>(random() % 17) - 8;
            auto channel = [&](int v) { return static_cast<std::uint32_t>(std::clamp(v + noise, 0, 255)); };
            std::uint32_t c = channel(x * 255 / 66) | (channel(y * 255 / 44) << 8) | (channel((x + y) * 2) << 16);
            if ((x - 30) * (x - 30) + (y - 20) * (y - 20) < 100) c = 0x2080E0;
            b->SetPixel(x, y, c);
        }
    return b;
}

int Distance(const GiflibColor& a, const GiflibColor& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// The 15-bit key under which the search remembers its answer: five high bits of each channel.
int KeyOf(const GiflibColor& c) { return (c.red >> 3) | ((c.green >> 3) << 5) | ((c.blue >> 3) << 10); }

GiflibColor ColourOf(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}

// The colour an arithmetic method gives, from its definition; nullopt for the searched palettes.
std::optional<GiflibColor> ArithmeticColour(std::uint8_t method, const GiflibColor& c) {
    const int weighted = 77 * c.red + 150 * c.green + 29 * c.blue;
    switch (method) {
        case reduction::None: return c;
        case reduction::Monochrome: {
            const std::uint8_t v = weighted > 127 * 256 ? 255 : 0;
            return GiflibColor{v, v, v};
        }
        case reduction::GrayScale: {
            const auto v = static_cast<std::uint8_t>(weighted >> 8);
            return GiflibColor{v, v, v};
        }
        case reduction::Netscape: {
            auto level = [](int v) { return static_cast<std::uint8_t>((v + 3) / 51 * 51); };
            return GiflibColor{level(c.red), level(c.green), level(c.blue)};
        }
        default: return std::nullopt;
    }
}

// Counts the pixels whose decoded colour a nearest-colour search over the frame's colour table
// would not give. The search is brute force over the colours the decoded pixels use: the nearest
// palette colour of any pixel is used by that pixel, so it is also the nearest of the used ones,
// and the black padding of the table cannot get in the way. The searched methods remember one
// answer per key, asked in serpentine row order: a key that a palette colour has answers with
// that colour, any other key with the colour nearest to the first pixel that had the key.
int CountMappingFaults(std::uint8_t method, const Bitmap& source, const GiflibFrame& frame,
                       const std::vector<bool>& transparentPixel) {
    const int w = source.GetWidth(), h = source.GetHeight();
    std::vector<GiflibColor> used;
    std::set<int> usedKeys;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        if (transparentPixel[i]) continue;
        const GiflibColor c = frame.localTable->colors.at(frame.pixels[i]);
        if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
        usedKeys.insert(KeyOf(c));
    }

    std::map<int, GiflibColor> firstOfKey;
    std::map<int, GiflibColor> answerOfKey;
    int faults = 0;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            const int x = y % 2 == 0 ? i : w - 1 - i;
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            const GiflibColor c = ColourOf(source.GetPixel(x, y));
            const int key = KeyOf(c);
            firstOfKey.try_emplace(key, c);
            if (transparentPixel[at]) continue;
            const GiflibColor got = frame.localTable->colors.at(frame.pixels[at]);
            if (const std::optional<GiflibColor> exact = ArithmeticColour(method, c)) {
                faults += got != *exact;
                continue;
            }
            const auto [answer, first] = answerOfKey.try_emplace(key, got);
            if (!first) {
                faults += got != answer->second;
            } else if (usedKeys.count(key)) {
                faults += KeyOf(got) != key;
            } else {
                const GiflibColor& asked = firstOfKey.at(key);
                int nearest = Distance(asked, used.front());
                for (const GiflibColor& u : used) nearest = std::min(nearest, Distance(asked, u));
                faults += Distance(asked, got) != nearest;
            }
        }
    return faults;
}

struct Case {
    std::string name;
    std::unique_ptr<Bitmap> (*make)();
    std::uint8_t method;
    bool transparent;
};

TEST(EndToEnd, EveryPixelDecodesToItsMappedColour) {
    std::vector<Case> cases;
    for (std::uint8_t method = 0; method <= 8; ++method) {
        cases.push_back({"text", TextLikeBitmap, method, false});
        cases.push_back({"transparent text", TextLikeBitmap, method, true});
        if (method != reduction::None) cases.push_back({"photo", PhotoLikeBitmap, method, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ", method " + std::to_string(c.method));
        std::unique_ptr<Bitmap> source = c.make();
        source->SetTransparent(c.transparent);
        const std::uint32_t key = source->GetTransparentColor();
        std::vector<bool> transparentPixel;
        for (int y = 0; y < source->GetHeight(); ++y)
            for (int x = 0; x < source->GetWidth(); ++x)
                transparentPixel.push_back(c.transparent && source->GetPixel(x, y) == key);

        TGIFImage image;
        image.ReductionMethod = c.method;
        image.Assign(*source);
        MemoryStream stream;
        image.SaveToStream(stream);
        const GiflibGif gif = DecodeWithGiflib(stream.Bytes());

        EXPECT_EQ(gif.screenWidth, source->GetWidth());
        EXPECT_EQ(gif.screenHeight, source->GetHeight());
        EXPECT_FALSE(gif.globalTable.has_value());
        ASSERT_EQ(gif.frames.size(), 1u);
        const auto& frame = gif.frames[0];
        ASSERT_TRUE(frame.localTable.has_value());
        EXPECT_FALSE(frame.interlaced);
        ASSERT_EQ(frame.pixels.size(), transparentPixel.size());

        std::optional<int> transparentIndex;
        if (c.transparent) {
            ASSERT_EQ(frame.extensions.size(), 1u);
            ASSERT_EQ(frame.extensions[0].label, 0xF9);
            const std::vector<std::uint8_t>& block = frame.extensions[0].blocks.at(0);
            ASSERT_EQ(block.size(), 4u);
            EXPECT_EQ(block[0], 0x01);
            transparentIndex = block[3];
            EXPECT_EQ(frame.localTable->colors.at(static_cast<std::size_t>(*transparentIndex)), (GiflibColor{0, 0, 0}));
        } else {
            EXPECT_TRUE(frame.extensions.empty());
            EXPECT_EQ(frame.localTable->colors.size(), c.method == reduction::None ? 4u : 256u);
        }

        int misplacedTransparency = 0;
        for (std::size_t i = 0; i < transparentPixel.size(); ++i) {
            const bool atTransparentIndex = transparentIndex && frame.pixels[i] == *transparentIndex;
            misplacedTransparency += atTransparentIndex != transparentPixel[i];
        }
        EXPECT_EQ(misplacedTransparency, 0);
        EXPECT_EQ(CountMappingFaults(c.method, *source, frame, transparentPixel), 0);
    }
}

}  // namespace
}  // namespace quillon
