// Draws the pictures the settings window shows, with the program's own conversion job, so that
// the build carries no binary image files: the banner and the program icon.
//
//   windowpictures OUTDIR    writes OUTDIR/banner.gif and OUTDIR/icon.gif

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/Job.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "reduce/IndexedBitmap.h"

namespace {

constexpr const char* BannerOptions =
    "colr='white' back='$1F4E79' text='Quillon  -  text into GIF images' font='Liberation Serif' size='22' "
    "bold='true' ital='true' bord='14' ";
constexpr const char* IconOptions =
    "colr='white' back='$1F4E79' text='Q' font='Liberation Serif' size='16' bold='true' ital='true' bord='6' ";

void DrawPicture(const std::string& options, int bevelWidth, const std::string& path) {
    quillon::MakeGif(options + "outp='" + path + "' ", nullptr, "", true, false, bevelWidth, quillon::JustifyLeft);
    if (quillon::Job.ErrorFlag) throw std::runtime_error(quillon::Job.ErrorMessage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windowpictures OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        quillon::DefaultReductionMethod = quillon::reduction::Quantize;
        DrawPicture(BannerOptions, 4, folder + "/banner.gif");
        DrawPicture(IconOptions, 3, folder + "/icon.gif");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "windowpictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
