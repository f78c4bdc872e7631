// Bitmaps through TGIFImage::Assign, the GIF writer and giflib's decoder: every decoded pixel must
// have the colour the method's nearest-colour search gives its source colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/Stream.h"
#include "reduce/ColorLookup.h"
#include "reduce/ColorQuantizer.h"
#include "reduce/FixedPalettes.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibColor;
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

PaletteHandle PaletteOfMethod(std::uint8_t method, Bitmap& source) {
    switch (method) {
        case reduction::Windows20: return MakeDefaultPalette();
        case reduction::Windows256: return MakeHalftonePalette();
        case reduction::WindowsGray: return MakeWindowsGrayPalette();
        case reduction::Monochrome: return MakeMonochromePalette();
        case reduction::GrayScale: return MakeGrayPalette();
        case reduction::Netscape: return MakeWebPalette();
        default: {
            Bitmap copy;
            copy.Assign(source);
            TDIBReader reader(copy, PixelFormat::Bits24);
            return MakeQuantizedPalette(reader, 256, 8, method == reduction::QuantizeWindows);
        }
    }
}

std::unique_ptr<TColorLookup> SearchOfMethod(std::uint8_t method, const Palette* palette) {
    if (method == reduction::Monochrome) return std::make_unique<TMonochromeLookup>(palette);
    if (method == reduction::GrayScale) return std::make_unique<TGrayScaleLookup>(palette);
    if (method == reduction::Netscape) return std::make_unique<TNetscapeColorLookup>(palette);
    return std::make_unique<TFastColorLookup>(palette);
}

// The colour every pixel should have: exact for method 0, otherwise the search's answer with the
// pixels asked in serpentine order (the quick table remembers the first colour of each key).
std::vector<GiflibColor> ExpectedColours(std::uint8_t method, Bitmap& source) {
    const int w = source.GetWidth(), h = source.GetHeight();
    std::vector<GiflibColor> expected(static_cast<std::size_t>(w) * h);
    auto at = [&](int x, int y) -> GiflibColor& { return expected[static_cast<std::size_t>(y) * w + x]; };
    if (method == reduction::None) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = source.GetPixel(x, y);
                at(x, y) = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
            }
        return expected;
    }
    const PaletteHandle palette = PaletteOfMethod(method, source);
    const auto search = SearchOfMethod(method, palette.get());
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            const int x = y % 2 == 0 ? i : w - 1 - i;
            const std::uint32_t c = source.GetPixel(x, y);
            GiflibColor& out = at(x, y);
            search->MapColor(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c >> 16), out.red, out.green, out.blue);
        }
    return expected;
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
        const std::vector<GiflibColor> expected = ExpectedColours(c.method, *source);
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
        ASSERT_EQ(frame.pixels.size(), expected.size());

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

        int wrong = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int index = frame.pixels[i];
            if (transparentPixel[i]) {
                wrong += index != *transparentIndex;
                continue;
            }
            if (transparentIndex) wrong += index == *transparentIndex;
            wrong += frame.localTable->colors.at(static_cast<std::size_t>(index)) != expected[i];
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace quillon
