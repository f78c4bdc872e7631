// Draws the pictures the settings window shows, with the program's own conversion job, so that
// the build carries no binary image files: the banner and the program icon.
//
//   windowpictures OUTDIR    writes OUTDIR/banner.gif and OUTDIR/icon.gif

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "reduce/IndexedBitmap.h"

namespace {

constexpr const char* BannerOptions =
    "colr='white' back='$1F4E79' text='Quillon  -  text into GIF images' font='Liberation Serif' size='22' "
    "bold='true' ital='true' bord='14' ";
constexpr const char* IconOptions =
    "colr='white' back='$1F4E79' text='Q' font='Liberation Serif' size='16' bold='true' ital='true' bord='6' ";

void DrawPicture(const std::string& options, int bevelWidth, const std::string& path) {
    quillon::JobSettings settings;
    settings.Buttonize = true;
    settings.BevelWidth = bevelWidth;
    quillon::ParsedOptions parsed = quillon::ParseJobOptions(options + "outp='" + path + "' ", nullptr, settings);
    if (parsed.Errors.Any) throw std::runtime_error(parsed.Errors.Message);
    parsed.Request.ReductionMethod = quillon::reduction::Quantize;
    quillon::JobResult result = quillon::MakeGif(parsed.Request);
    quillon::WriteGif(result);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windowpictures OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        DrawPicture(BannerOptions, 4, folder + "/banner.gif");
        DrawPicture(IconOptions, 3, folder + "/icon.gif");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "windowpictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
