// The pictures the fuzzers found faults with (tests/data/fuzz-regressions/*_load_fuzzer/), replayed
// the way the fuzzers load them, as the background picture bimg= names, sampled to a small and
// to a large image, and once more decoded from memory. Each must load or be refused as not valid:
// any other error fails here, and a crash, a leak or undefined behaviour fails the sanitizer build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/Effects.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "platform/core/Errors.h"
#include "platform/image/ImageMessages.h"
#include "platform/image/PictureFile.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

enum class Outcome { Loads, Refused, Either };

// The files whose outcome is known from elsewhere; the others must only load or be refused, such
// as rle-colour-table-at-end.bmp, a run-length picture whose colour table starts two bytes before
// the end of the file: its empty table was read into a null pointer, which the sanitizer build
// reports when the picture is decoded from memory.
const std::map<std::string, Outcome> KnownOutcomes = {
    // The 256-entry colour table of an 8-bit picture runs past the end of the file; ImageMagick
    // refuses it too ("improper image header"). It was refused as a stream read error.
    {"colour-table-past-end.bmp", Outcome::Refused},
    // A frame header and no scan; ImageMagick: "missing SOS marker". Its refusal leaked
    // libjpeg's state.
    {"no-scan.jpg", Outcome::Refused},
};

// What loading gave: true for a picture, false for a refusal as not valid; any other error
// propagates and fails the test.
// A refusal read from a file names it; its reason is the plain one or a decoder's.
template <typename Load>
bool Loaded(Load&& load, Outcome expected, const std::string& fileName = "") {
    try {
        load();
        return true;
    } catch (const InvalidGraphic& error) {
        if (expected == Outcome::Refused) {
            std::string reason = error.what();
            const std::string named = platmsg::PictureUnreadable(fileName, "");
            if (!fileName.empty() && reason.substr(0, named.size()) == named) reason = reason.substr(named.size());
            const std::string damaged = platmsg::DamagedPicture("");
            EXPECT_TRUE(reason == platmsg::InvalidBitmap || reason.substr(0, damaged.size()) == damaged) << error.what();
        }
        return false;
    }
}

TEST(PictureFuzzRegression, EveryFoundPictureLoadsOrIsRefusedAsNotValid) {
    // The fuzzers' own limit, so that a file is replayed as it was found.
    constexpr std::uint64_t limit = std::uint64_t{1} << 22;
    int replayed = 0;
    for (const char* folder : {"bmp_load_fuzzer", "png_load_fuzzer", "jpeg_load_fuzzer"}) {
        const std::filesystem::path dir = std::filesystem::path(test::SourceDir()) / "tests/data/fuzz-regressions" / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            const auto known = KnownOutcomes.find(name);
            const Outcome expected = known == KnownOutcomes.end() ? Outcome::Either : known->second;
            JobRequest request;
            request.BackgroundImageName = entry.path().string();
            request.PicturePixelLimit = limit;
            JobState job(request);
            for (const auto& size : {std::pair{31, 17}, std::pair{301, 203}}) {
                // Named copies, not a structured binding: clang before 16 cannot capture a binding.
                const int width = size.first, height = size.second;
                std::unique_ptr<Bitmap> loaded;
                const bool ok =
                    Loaded([&] { loaded = LoadJobBackground(job, width, height); }, expected, entry.path().string());
                if (expected != Outcome::Either) {
                    EXPECT_EQ(ok, expected == Outcome::Loads) << width << " x " << height;
                }
                if (ok) {
                    EXPECT_TRUE(loaded && loaded->GetWidth() <= width && loaded->GetHeight() <= height);
                }
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const bool ok = Loaded([&] { DecodePicture(bytes, limit); }, expected);
            if (expected != Outcome::Either) {
                EXPECT_EQ(ok, expected == Outcome::Loads) << "from memory";
            }
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no regression file found under tests/data/fuzz-regressions";
}

}  // namespace
}  // namespace quillon
