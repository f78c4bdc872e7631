// Lossy LZW, read back with giflib: every pixel within the loss step's distance of its own colour,
// the transparent index exact, fewer bytes as the step grows; and where no two colours are near
// enough, byte for byte the plain encoder's stream, clears and code widths included.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "gif/LossyLZWEncoder.h"
#include "platform/core/Stream.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

constexpr int Width = 240, Height = 160;

// A soft diagonal ramp of 200 greys with noise of a few levels, and a transparent hole.
struct Frame {
    std::vector<std::uint8_t> pixels;
    static constexpr int Transparent = 200;
};

Frame MakePixels() {
    Frame f;
    std::uint32_t seed = 12345;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 5) - 2;
            const bool hole = (x - 60) * (x - 60) + (y - 50) * (y - 50) < 400;
            f.pixels.push_back(hole ? Frame::Transparent
                                    : static_cast<std::uint8_t>(std::clamp((x + y) * 199 / (Width + Height) + noise, 0, 199)));
        }
    return f;
}

// Grey g at entry g for g below 200 (spaced by spacing levels); entry 200 is the transparent one.
std::vector<std::uint8_t> Encode(const Frame& f, int loss, int spacing, bool interlaced) {
    TGIFImage image;
    image.LossStep = loss;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, Width, Height);
    frame.SetInterlaced(interlaced);
    for (int g = 0; g < 200; ++g) frame.LocalColorMap.Append(static_cast<TColor>((g * spacing / 4) * 0x010101));
    frame.LocalColorMap.Append(0x0000FF);
    std::copy(f.pixels.begin(), f.pixels.end(), frame.PixelData.get());
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetTransparentFlag(true);
    control->SetTransparentIndex(Frame::Transparent);
    frame.ExtensionList.Add(std::move(control));
    MemoryStream out;
    image.SaveToStream(out);
    return out.Bytes();
}

TEST(LossyLZWEncoder, EveryPixelStaysNearItsColourAndTheFileShrinks) {
    const Frame f = MakePixels();
    std::size_t previous = Encode(f, 0, 4, false).size();
    const std::size_t plain = previous;
    for (const int loss : {10, 20, 40}) {
        const std::vector<std::uint8_t> bytes = Encode(f, loss, 4, false);
        const test::GiflibGif gif = test::DecodeWithGiflib(bytes);
        const auto& frame = gif.frames.at(0);
        const auto& table = frame.localTable->colors;
        const double bound = LossDistanceAt100 * loss / 100.0;
        std::size_t changed = 0;
        for (std::size_t p = 0; p < f.pixels.size(); ++p) {
            const std::uint8_t want = f.pixels[p], got = frame.pixels.at(p);
            if (want == Frame::Transparent || got == Frame::Transparent) {
                ASSERT_EQ(got, want) << "pixel " << p << " at loss " << loss;
                continue;
            }
            const double d = std::sqrt(3.0) * std::abs(table.at(want).red - table.at(got).red);
            ASSERT_LE(d, bound + 1e-9) << "pixel " << p << " at loss " << loss;
            changed += got != want;
        }
        EXPECT_GT(changed, f.pixels.size() / 20) << "loss " << loss;
        EXPECT_LT(bytes.size(), previous) << "loss " << loss;
        previous = bytes.size();
    }
    EXPECT_LT(previous, plain * 3 / 4);
}

TEST(LossyLZWEncoder, WithoutNearColoursItWritesThePlainStream) {
    // Entries 4 levels apart are 6.9 apart: loss 10 allows 4.8.
    const Frame f = MakePixels();
    for (const bool interlaced : {false, true})
        EXPECT_EQ(Encode(f, 10, 16, interlaced), Encode(f, 0, 16, interlaced)) << "interlaced " << interlaced;
}

}  // namespace
}  // namespace quillon
