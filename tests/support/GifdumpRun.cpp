/*
 * Runs the gifdump tool through the shell with both output streams sent to files in a per-process
 * scratch folder, then returns their text with the exit code. A second function loads a PNG into
 * RGBA bytes for comparison.
 */
#include "tests/support/GifdumpRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/support/Paths.h"

namespace quillon::test {

namespace fs = std::filesystem;

GifdumpOutcome RunGifdump(const std::string& arguments, const std::string& environment) {
    const fs::path tool = fs::path(BinaryDir()) / "tools" / "gifdump";
    if (!fs::exists(tool)) throw std::runtime_error("build the gifdump tool first: " + tool.string());
    const fs::path scratch = ProcessTempDir("quillon_gifdump_run");
    fs::create_directories(scratch);
    const std::string command = environment + " " + tool.string() + " " + arguments + " >" + (scratch / "out").string() + " 2>" +
                                (scratch / "err").string();
    const int status = std::system(command.c_str());
    // The files have to be read before the folder is removed below.
    GifdumpOutcome outcome{WEXITSTATUS(status), ReadText(scratch / "out"), ReadText(scratch / "err")};
    fs::remove_all(scratch);
    return outcome;
}

RgbaPicture ReadPng(const fs::path& path) {
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb expand each layout to RGBA, so a 10 x 5 picture gives 200
    // bytes whatever channels reports.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) throw std::runtime_error("cannot read " + path.string() + ": " + stbi_failure_reason());
    RgbaPicture picture{width, height, std::vector<std::uint8_t>(pixels, pixels + 4 * width * height)};
    stbi_image_free(pixels);
    return picture;
}

}  // namespace quillon::test
