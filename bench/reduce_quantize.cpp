// Colour reduction of a 2048 x 2048 photo-like picture: "Quantize" (octree palette, quick-table
// search) against "Netscape" (fixed palette, arithmetic search), and the whole bitmap import.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/image/Bitmap.h"
#include "reduce/IndexedBitmap.h"

namespace {

using namespace quillon;

constexpr int Side = 2048;

// Smooth gradients in all three channels, pixel noise, and a few flat and shaded shapes.
std::unique_ptr<Bitmap> MakePhotoLikePicture() {
    auto picture = std::make_unique<Bitmap>(Side, Side, PixelFormat::Bits24);
    std::mt19937 random(2048);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < Side; ++y) {
        std::uint8_t* row = picture->ScanLine(y);
        for (int x = 0; x < Side; ++x, row += 3) {
            double r = 255.0 * x / Side, g = 255.0 * y / Side, b = 128 + 127 * std::sin((x + 2 * y) / 180.0);
            const int dx = x - 700, dy = y - 900;
            if (dx * dx + dy * dy < 300 * 300) {  // a shaded ball
                const double shade = 1.0 - std::sqrt(dx * dx + dy * dy) / 300.0;
                r = 60 + 190 * shade, g = 30 + 80 * shade, b = 20;
            }
            if (x > 1200 && x < 1800 && y > 1300 && y < 1500) r = 240, g = 240, b = 235;  // a flat panel
            const int n = noise(random);
            row[2] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(r) + n, 0, 255));
            row[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(g) + n, 0, 255));
            row[0] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(b) + n, 0, 255));
        }
    }
    return picture;
}

const Bitmap& Picture() {
    static const std::unique_ptr<Bitmap> picture = MakePhotoLikePicture();
    return *picture;
}

// Palette and mapping only: the picture is already 24 bits, so nothing is converted.
void BM_ReduceToIndices(benchmark::State& state) {
    const auto method = static_cast<std::uint8_t>(state.range(0));
    Bitmap source;
    source.Assign(Picture());
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Side) * Side);
    for (auto _ : state) {
        const PaletteHandle palette = MakeReductionPalette(source, method, 8);
        MapToPalette(source, *palette, method, 0, indices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_ReduceToIndices)->Arg(reduction::Quantize)->Arg(reduction::Netscape)->Unit(benchmark::kMillisecond);

// The job's whole contact with the GIF side short of saving: a freshly drawn (device-dependent)
// bitmap assigned to a new image, reduction and pixel import included.
void BM_AssignDeviceBitmap(benchmark::State& state) {
    const auto method = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap source;
        source.Assign(Picture());
        source.SetPixelFormat(PixelFormat::Device);
        state.ResumeTiming();
        TGIFImage image;
        image.ReductionMethod = method;
        image.Assign(source);
        benchmark::DoNotOptimize(image.Frames.Count());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_AssignDeviceBitmap)->Arg(reduction::Quantize)->Arg(reduction::Netscape)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
