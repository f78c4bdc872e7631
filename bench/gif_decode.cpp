// Decode throughput of our reader against giflib's DGifSlurp, on the same GIF files written by
// our writer from the benchmark frames, plus an interlaced one. Both read from memory.
//
//   build/bench/gif_decode [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchFrames.h"
#include "bench/GiflibMemorySource.h"
#include "bench/PeerRatio.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/core/Stream.h"

namespace {

using namespace quillon;
using bench::MemorySource;
using bench::ReadFromMemory;
using Bytes = std::vector<std::uint8_t>;

// Makes the input file in memory, before any timing starts, so that both decoders get the same
// bytes.
Bytes WriteGif(const bench::BenchFrame& source, bool interlaced) {
    TGIFImage image;
    auto owned = std::make_unique<TGIFSubImage>(&image);
    // Taken before the move below, which empties the pointer; the sub-image itself stays at its
    // place on the heap.
    TGIFSubImage& frame = *owned;
    image.AddFrame(std::move(owned));
    frame.SetBounds(0, 0, static_cast<std::uint16_t>(source.width), static_cast<std::uint16_t>(source.height));
    // Multiplying by 0x010101 repeats the index in all three colour bytes, 2 giving 0x020202, so
    // the 256 possible pixel values each have a grey of their own.
    for (TColor i = 0; i < 256; ++i) frame.LocalColorMap.Append(i * 0x010101);
    // One byte per pixel, 1024 x 1024 = 1048576 for these frames; PixelData must have that much
    // room by now.
    std::memcpy(frame.PixelData.get(), source.pixels.data(), source.pixels.size());
    frame.SetInterlaced(interlaced);
    MemoryStream out;
    image.SaveToStream(out);
    return out.Bytes();
}

void DecodeWithQuillon(benchmark::State& state, const Bytes& gif) {
    MemoryStream stream(gif);
    for (auto _ : state) {
        // Loading moves the position forward, so without this the second iteration would not start
        // at the file's header.
        stream.SetPosition(0);
        // Built inside the loop, so that setting up and freeing the image are timed, as opening
        // and closing are for giflib.
        TGIFImage image;
        image.LoadFromStream(stream);
        benchmark::DoNotOptimize(image.Frames.Frame(0)->PixelData.get());
    }
}

void DecodeWithGiflib(benchmark::State& state, const Bytes& gif) {
    for (auto _ : state) {
        // A new source each time starts at position 0 again.
        MemorySource source{&gif, 0};
        int error = 0;
        GifFileType* file = DGifOpen(&source, ReadFromMemory, &error);
        if (!file || DGifSlurp(file) != GIF_OK) {
            state.SkipWithError("giflib failed to read the file");
            // When DGifOpen fails there is nothing to close; when DGifSlurp fails the file is
            // still open.
            if (file) DGifCloseFile(file, &error);
            break;
        }
        benchmark::DoNotOptimize(file->SavedImages[0].RasterBits);
        DGifCloseFile(file, &error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, Bytes>> files;
    std::map<std::string, double> pixelsPerCase;
    for (const bench::BenchFrame& frame : bench::BenchFrames()) {
        files.emplace_back(frame.name, WriteGif(frame, false));
        // The key is the benchmark's name without its last part, because the reporter cuts there:
        // decode/text/giflib is looked up as decode/text.
        pixelsPerCase["decode/" + frame.name] = static_cast<double>(frame.pixels.size());
        if (frame.name == "text") {
            files.emplace_back("text-interlaced", WriteGif(frame, true));
            pixelsPerCase["decode/text-interlaced"] = static_cast<double>(frame.pixels.size());
        }
    }
    for (const auto& [name, gif] : files) {
        benchmark::RegisterBenchmark(("decode/" + name + "/quillon").c_str(), DecodeWithQuillon, gif)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("decode/" + name + "/giflib").c_str(), DecodeWithGiflib, gif)
            ->Unit(benchmark::kMillisecond);
    }
    // Takes the library's own flags out of argv, so it has to run before the check for arguments
    // left over.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::PeerRatioReporter reporter("giflib", pixelsPerCase);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
