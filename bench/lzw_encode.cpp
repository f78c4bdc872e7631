// LZW encoding throughput on three 1024 x 1024 frames of 8-bit indices, each coded by our
// encoder and by giflib's EGifPutLine in the same run; ends with our speed over giflib's.
//
//   build-dir/bench/lzw_encode
//
// The Google Benchmark runs report each encoder's throughput; the closing table times both
// alternately and gives the ratio.

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gif/GIFEncoder.h"
#include "platform/core/Stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int Width = 1024;
constexpr int Height = 1024;

// Dark strokes on a flat background, as rendered text: 40 lines of glyph-sized cells with two to
// four antialiased strokes each; indices 1 to 15 are the coverage levels.
Bytes TextLikeFrame() {
    Bytes pixels(static_cast<std::size_t>(Width) * Height, 0);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int top = 8; top + 20 <= Height; top += 25) {
        for (int left = 6; left + 10 <= Width; left += 12) {
            if (unit(random) < 0.15) continue;  // a space between words
            const int strokes = 2 + static_cast<int>(unit(random) * 3);
            for (int s = 0; s < strokes; ++s) {
                const double x0 = left + unit(random) * 9, y0 = top + unit(random) * 18;
                const double x1 = left + unit(random) * 9, y1 = top + unit(random) * 18;
                const double dx = x1 - x0, dy = y1 - y0, length2 = std::max(dx * dx + dy * dy, 1e-9);
                for (int y = top - 1; y <= top + 19; ++y) {
                    for (int x = left - 1; x <= left + 10; ++x) {
                        const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0);
                        const double distance = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                        const double coverage = std::clamp(1.4 - distance, 0.0, 1.0);
                        auto& pixel = pixels[static_cast<std::size_t>(y) * Width + x];
                        pixel = std::max(pixel, static_cast<std::uint8_t>(std::lround(coverage * 15)));
                    }
                }
            }
        }
    }
    return pixels;
}

// A smooth diagonal ramp through all 256 indices.
Bytes GradientFrame() {
    Bytes pixels(static_cast<std::size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>((x + y) * 255 / (Width + Height - 2));
    return pixels;
}

Bytes NoiseFrame() {
    Bytes pixels(static_cast<std::size_t>(Width) * Height);
    std::mt19937 random(2);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random() & 0xFF);
    return pixels;
}

const std::map<std::string, Bytes>& Frames() {
    static const std::map<std::string, Bytes> frames = {
        {"text", TextLikeFrame()}, {"gradient", GradientFrame()}, {"noise", NoiseFrame()}};
    return frames;
}

const Bytes& EncodeOurs(const Bytes& pixels, quillon::MemoryStream& out) {
    out.Clear();
    quillon::CreateEncoder(0)->Encode(out, 8, Width, Height, false, pixels.data(), 256);
    return out.Bytes();
}

int AppendToBytes(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// A whole one-frame file through giflib; returns false when giflib reports an error.
bool EncodeGiflib(Bytes& pixels, const ColorMapObject* map, Bytes& out) {
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToBytes, &error);
    if (gif == nullptr) return false;
    const bool ok = EGifPutScreenDesc(gif, Width, Height, 8, 0, map) == GIF_OK &&
                    EGifPutImageDesc(gif, 0, 0, Width, Height, false, nullptr) == GIF_OK &&
                    EGifPutLine(gif, pixels.data(), Width * Height) == GIF_OK;
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> GreyMap() {
    return {GifMakeMapObject(256, nullptr), GifFreeMapObject};
}

void Ours(benchmark::State& state, const std::string& frame) {
    const Bytes& pixels = Frames().at(frame);
    quillon::MemoryStream out;
    out.Bytes().reserve(pixels.size() * 2);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeOurs(pixels, out).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
}

void Giflib(benchmark::State& state, const std::string& frame) {
    Bytes pixels = Frames().at(frame);  // EGifPutLine takes a non-const row
    const auto map = GreyMap();
    Bytes out;
    out.reserve(pixels.size() * 2);
    for (auto _ : state) {
        if (!EncodeGiflib(pixels, map.get(), out)) {
            state.SkipWithError("giflib failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
}

// Both encoders make the same LZW codes and sub-blocks; a benchmark of different output would
// compare nothing.
bool SameImageData() {
    const auto map = GreyMap();
    bool same = true;
    for (const auto& [name, frame] : Frames()) {
        quillon::MemoryStream stream;
        const Bytes& ours = EncodeOurs(frame, stream);
        Bytes pixels = frame, theirs;
        const std::size_t dataStart = 6 + 7 + 3 * 256 + 10;
        if (!EncodeGiflib(pixels, map.get(), theirs) ||
            !std::equal(ours.begin(), ours.end(), theirs.begin() + dataStart, theirs.end() - 1)) {
            std::fprintf(stderr, "%s: our image data differs from giflib's\n", name.c_str());
            same = false;
        }
    }
    return same;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times the two encoders alternately, frame by frame, so that each pair meets the same load on
// a shared machine, and prints the medians and the median of the per-pair ratios.
void PrintPairedRatios(int rounds) {
    const auto map = GreyMap();
    std::printf("\n%-10s %12s %12s %12s  (%d alternating rounds, thread CPU time, medians)\n", "frame", "ours MB/s",
                "giflib MB/s", "ours/giflib", rounds);
    for (const char* name : {"text", "gradient", "noise"}) {
        const Bytes& frame = Frames().at(name);
        Bytes pixels = frame, theirs;
        quillon::MemoryStream ours;
        std::vector<double> oursSeconds, giflibSeconds, ratios;
        for (int round = 0; round < rounds; ++round) {
            const double start = ThreadSeconds();
            EncodeOurs(frame, ours);
            const double middle = ThreadSeconds();
            EncodeGiflib(pixels, map.get(), theirs);
            const double end = ThreadSeconds();
            oursSeconds.push_back(middle - start);
            giflibSeconds.push_back(end - middle);
            ratios.push_back((end - middle) / (middle - start));
        }
        const double megabytes = static_cast<double>(frame.size()) / 1e6;
        std::printf("%-10s %12.1f %12.1f %12.2f\n", name, megabytes / Median(oursSeconds),
                    megabytes / Median(giflibSeconds), Median(ratios));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!SameImageData()) return 1;
    for (const char* frame : {"text", "gradient", "noise"}) {
        benchmark::RegisterBenchmark((std::string("Ours/") + frame).c_str(), Ours, std::string(frame))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Giflib/") + frame).c_str(), Giflib, std::string(frame))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintPairedRatios(31);
    benchmark::Shutdown();
    return 0;
}
