// ppm2gif: writes a binary PPM (P6, maxval 255) as a one-frame GIF with its exact colours.
//   ppm2gif [--interlace] [--rle] IN.ppm OUT.gif
// Colours enter the frame's local table in order of first appearance; more than 256 fail.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "tools/support/PortablePixmap.h"

namespace {

using namespace quillon;

struct Options {
    bool interlace = false;
    bool rle = false;
    std::string input;
    std::string output;
};

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--interlace] [--rle] IN.ppm OUT.gif\n", program);
    std::exit(2);
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--interlace") {
            options.interlace = true;
        } else if (arg == "--rle") {
            options.rle = true;
        } else if (arg.starts_with("--")) {
            Usage(argv[0]);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) Usage(argv[0]);
    options.input = files[0];
    options.output = files[1];
    return options;
}

void FillExactFrame(TGIFSubImage& frame, const PortablePixmap& pixmap) {
    frame.SetBounds(0, 0, static_cast<std::uint16_t>(pixmap.Width), static_cast<std::uint16_t>(pixmap.Height));
    std::unordered_map<TColor, std::uint8_t> indexOf;
    const std::uint8_t* rgb = pixmap.Rgb.data();
    std::uint8_t* index = frame.PixelData.get();
    for (std::size_t i = 0; i < frame.PixelDataSize; ++i, rgb += 3) {
        const TColor color = rgb[0] | (rgb[1] << 8) | (static_cast<TColor>(rgb[2]) << 16);
        auto found = indexOf.find(color);
        if (found == indexOf.end())  // Append refuses the 257th colour with "Color table overflow"
            found = indexOf.emplace(color, static_cast<std::uint8_t>(frame.LocalColorMap.Append(color))).first;
        index[i] = found->second;
    }
}

// Saves beside the target and renames over it, so a failure never leaves a partial file.
void SaveAtomically(TGIFImage& image, const std::string& fileName) {
    const std::string temporary = fileName + ".partial";
    try {
        image.SaveToFile(temporary);
        std::filesystem::rename(temporary, fileName);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    try {
        const PortablePixmap pixmap = ReadPortablePixmap(options.input);
        TGIFImage image;
        image.CompressionMethod = options.rle ? 1 : 0;
        auto frame = std::make_unique<TGIFSubImage>(&image);
        TGIFSubImage& target = *frame;
        image.AddFrame(std::move(frame));
        FillExactFrame(target, pixmap);
        target.SetInterlaced(options.interlace);
        SaveAtomically(image, options.output);
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "ppm2gif: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ppm2gif: %s\n", error.what());
        return 1;
    }
    return 0;
}
