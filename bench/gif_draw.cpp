// Drawing throughput: a 2048 x 2048 photo-like GIF read from memory and drawn onto an RGBA canvas
// directly, stretched to twice its size, through its transparency mask, and on the web-palette
// path; the peer is giflib's DGifSlurp plus a plain palette-to-RGBA loop over the same file.
// Throughput is counted in frame pixels (one byte each), so the ratio compares whole jobs.
//
//   build/bench/gif_draw [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/GiflibMemorySource.h"
#include "bench/PeerRatio.h"
#include "gif/GIFDefaults.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/image/Canvas.h"
#include "platform/core/Stream.h"

namespace {

using namespace quillon;
using bench::MemorySource;
using bench::ReadFromMemory;
using Bytes = std::vector<std::uint8_t>;

constexpr int Side = 2048;
constexpr std::uint8_t TransparentIndex = 128;

// Smooth rings with a little noise, in a 256-colour table of ramps: it compresses about as a
// photograph reduced to 256 colours does.
Bytes PhotoLikeGif() {
    TGIFImage image;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, Side, Side);
    for (TColor i = 0; i < 256; ++i) frame.LocalColorMap.Append(i | (255 - i) << 8 | (i / 2 + 64) << 16);
    std::mt19937 random(11);
    for (int y = 0; y < Side; ++y) {
        std::uint8_t* row = frame.RowPointer(y);
        for (int x = 0; x < Side; ++x) {
            const long long dx = x - Side / 3, dy = y - Side / 2;
            row[x] = static_cast<std::uint8_t>((dx * dx + dy * dy) / 2048 + (random() >> 29));
        }
    }
    MemoryStream out;
    image.SaveToStream(out);
    return out.Bytes();
}

// The same file with a graphic control extension that makes TransparentIndex transparent, put
// in front of the image descriptor (after the 13 bytes of header and screen descriptor).
Bytes WithTransparency(const Bytes& gif) {
    const Bytes control = {0x21, 0xF9, 4, 1, 0, 0, TransparentIndex, 0};
    Bytes result(gif.begin(), gif.begin() + 13);
    result.insert(result.end(), control.begin(), control.end());
    result.insert(result.end(), gif.begin() + 13, gif.end());
    return result;
}

void DrawWithQuillon(benchmark::State& state, const Bytes& gif, std::uint16_t drawFlags, int scale) {
    Canvas canvas(Side * scale, Side * scale, CanvasLayout::Rgba32);
    MemoryStream stream(gif);
    for (auto _ : state) {
        stream.SetPosition(0);
        TGIFImage image;
        image.DrawFlags = drawFlags;
        image.LoadFromStream(stream);
        image.Draw(canvas, canvas.Bounds());
        benchmark::DoNotOptimize(canvas.Row(0));
    }
}

void DrawWithGiflib(benchmark::State& state, const Bytes& gif) {
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(Side) * Side);
    for (auto _ : state) {
        MemorySource source{&gif, 0};
        int error = 0;
        GifFileType* file = DGifOpen(&source, ReadFromMemory, &error);
        if (!file || DGifSlurp(file) != GIF_OK) {
            state.SkipWithError("giflib failed to read the file");
            if (file) DGifCloseFile(file, &error);
            break;
        }
        const SavedImage& frame = file->SavedImages[0];
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : file->SColorMap;
        std::uint32_t lookup[256] = {};
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            lookup[i] = 0xFF000000u | map->Colors[i].Red | map->Colors[i].Green << 8 | map->Colors[i].Blue << 16;
        const std::size_t count = static_cast<std::size_t>(frame.ImageDesc.Width) * frame.ImageDesc.Height;
        for (std::size_t i = 0; i < count; ++i) rgba[i] = lookup[frame.RasterBits[i]];
        benchmark::DoNotOptimize(rgba.data());
        DGifCloseFile(file, &error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Bytes plain = PhotoLikeGif(), transparent = WithTransparency(plain);
    struct Case {
        const char* name;
        const Bytes* gif;
        std::uint16_t flags;
        int scale;
    };
    const Case cases[] = {{"direct", &plain, 0, 1},
                          {"stretch2x", &plain, 0, 2},
                          {"mask", &transparent, drawflag::Transparent, 1},
                          {"webpalette", &plain, drawflag::Dither, 1}};
    std::map<std::string, double> pixelsPerCase;
    for (const Case& c : cases) {
        const std::string name = std::string("draw/") + c.name;
        pixelsPerCase[name] = static_cast<double>(Side) * Side;
        benchmark::RegisterBenchmark((name + "/quillon").c_str(), DrawWithQuillon, *c.gif, c.flags, c.scale)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/giflib").c_str(), DrawWithGiflib, *c.gif)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::PeerRatioReporter reporter("giflib", pixelsPerCase);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
