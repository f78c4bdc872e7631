// ppm2gif: writes a binary PPM (P6, maxval 255) as a one-frame GIF.
//   ppm2gif [--method N] [--transparent] [--interlace] [--rle] IN.ppm OUT.gif
// The picture goes through the same colour reduction as the program's own bitmaps: method N is
// one of the reduction codes 0 to 8 (default 7, "Quantize"); method 0 keeps the exact colours in
// order of first appearance and fails above 256. --transparent makes the bottom-left pixel's
// colour transparent.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"
#include "platform/image/Bitmap.h"
#include "platform/core/Errors.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Stream.h"
#include "tools/support/PortablePixmap.h"

namespace {

using namespace quillon;

struct Options {
    // A reduction code from 0 to 8; ParseArguments lets nothing else through, so the later cast to
    // a byte loses nothing.
    int method = 7;
    bool transparent = false;
    bool interlace = false;
    bool rle = false;
    std::string input;
    std::string output;
};

// Help that was asked for goes to stdout, the text after a wrong command line to stderr.
void PrintUsage(std::FILE* stream, const char* program) {
    std::fprintf(stream, "usage: %s [--method N] [--transparent] [--interlace] [--rle] IN.ppm OUT.gif\n", program);
    std::fprintf(stream, "       %s --help\n", program);
    std::fprintf(stream, "  N: 0 exact colours, 1 Windows20, 2 Windows256, 3 WindowsGray, 4 Monochrome,\n"
                         "     5 GrayScale, 6 Netscape, 7 Quantize (default), 8 QuantizeWindows\n"
                         "  --transparent  the bottom-left pixel's colour becomes transparent\n"
                         "  --interlace    write the frame interlaced\n"
                         "  --rle          run-length codes instead of LZW compression\n");
}

// Does not return, so callers need no error path. Status 2 tells a wrong command line from a
// failed conversion, which gives 1.
[[noreturn]] void Usage(const char* program) {
    PrintUsage(stderr, program);
    std::exit(2);
}

// Options and file names may be mixed; of the names, the first is the input and the second the
// output. Help and bad arguments end the process here, so a returned Options is complete.
Options ParseArguments(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, argv[0]);
            std::exit(0);
        } else if (arg == "--method") {
            // With nothing after --method the value is empty and fails the size check below.
            // Stepping i over the value keeps it from being taken for a file name.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            // Exactly one digit: "7" gives 7, while "07" and "9" end in the usage text.
            if (value.size() != 1 || value[0] < '0' || value[0] > '8') Usage(argv[0]);
            options.method = value[0] - '0';
        } else if (arg == "--transparent") {
            options.transparent = true;
        } else if (arg == "--interlace") {
            options.interlace = true;
        } else if (arg == "--rle") {
            options.rle = true;
        } else if (arg.starts_with("--")) {
            // Two dashes mark an unknown option; a name such as -x.ppm has one and counts as a
            // file.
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

// The picture as the job would hand it over: a freshly drawn, device-dependent bitmap.
std::unique_ptr<Bitmap> LoadPicture(const std::string& fileName) {
    PortablePixmapReader pixmap(fileName);
    auto bitmap = std::make_unique<Bitmap>(pixmap.Width(), pixmap.Height());
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixmap.Width()) * 3);
    for (int y = 0; y < pixmap.Height(); ++y) {
        // ReadRow takes no row number, so the rows must be asked for in file order. The one buffer
        // is filled anew for each.
        pixmap.ReadRow(rgb.data());
        std::uint32_t* row = bitmap->ColorRow(y);
        // Red goes into the lowest byte, green into the next, blue into the third, and the top
        // byte stays 0: the bytes 255, 128, 0 become 0x000080FF.
        for (int x = 0; x < pixmap.Width(); ++x)
            row[x] = rgb[3 * x] | (static_cast<std::uint32_t>(rgb[3 * x + 1]) << 8) |
                     (static_cast<std::uint32_t>(rgb[3 * x + 2]) << 16);
    }
    return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    try {
        std::unique_ptr<Bitmap> bitmap = LoadPicture(options.input);
        bitmap->SetTransparent(options.transparent);
        TGIFImage image;
        // 1 selects run-length codes, 0 LZW. Both methods are set before Assign hands the picture
        // over.
        image.CompressionMethod = options.rle ? 1 : 0;
        image.ReductionMethod = static_cast<std::uint8_t>(options.method);
        image.Assign(*bitmap);
        // The picture is not needed again, so its four bytes per pixel are not held while the GIF
        // is encoded.
        bitmap.reset();
        // Interlacing belongs to the frame, so it is set after Assign has made one and before the
        // image is saved.
        image.Frames.Frame(0)->SetInterlaced(options.interlace);
        // The GIF is built in memory first: when loading, reducing or encoding throws, the output
        // file has not been touched.
        MemoryStream bytes;
        image.SaveToStream(bytes);
        // Saving leaves the position behind the last byte, so it goes back to the start before the
        // bytes are copied out.
        bytes.SetPosition(0);
        ReplaceFile(options.output, bytes);
    } catch (const PlatformError& error) {
        std::fprintf(stderr, "ppm2gif: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ppm2gif: %s\n", error.what());
        return 1;
    }
    return 0;
}
