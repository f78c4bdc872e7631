// The corpus files giflib refuses, pinned instead of skipped: giflib still refuses each (else it
// belongs back with the files compared against giflib), and our reader and drawing still make
// the same of it: the frames kept, the warnings, and a checksum of every composed screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "gif/FrameSequencer.h"
#include "gif/GIFImage.h"
#include "platform/core/Stream.h"
#include "tests/gif/GiflibRefusedCorpus.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

const fs::path Corpus = fs::path(SharedDir()) / "corpus" / "wuffs";

// Takes the running hash and returns it, so that calls can be chained: rows hashed one after
// another give the same value as one pass over all their bytes. The multiplication wraps modulo
// 2^64, as FNV-1a wants.
std::uint64_t Fnv1a(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

class GiflibRefusedCorpus : public testing::TestWithParam<RefusedCorpusFile> {};

TEST_P(GiflibRefusedCorpus, FramesWarningsAndScreensStayAsPinned) {
    const RefusedCorpusFile& file = GetParam();
    const fs::path path = Corpus / file.name;
    if (!fs::exists(path)) GTEST_SKIP() << "no shared corpus at " << Corpus;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THROW(DecodeWithGiflib(bytes), std::runtime_error) << "giflib reads it now: compare it with giflib instead";

    TGIFImage image;
    std::vector<std::string> warnings;
    // Has to be hooked up before the load, or the reader's warnings would be lost. The list is
    // compared before the player is made, so only what loading reports is pinned.
    image.WarningHandler = [&](const Object*, std::uint8_t, const std::string& message) { warnings.push_back(message); };
    MemoryStream stream(bytes);
    image.LoadFromStream(stream);
    EXPECT_EQ(image.Frames.Count(), file.frames);
    EXPECT_EQ(warnings, file.warnings);

    // A file without frames never enters the loop, so its checksum stays at this start value.
    std::uint64_t checksum = 0xCBF29CE484222325ull;
    FrameSequencer player(image);
    // The frame count bounds the loop, so it ends after one round even if Advance would go on.
    for (int shown = 0; shown < image.Frames.Count() && player.Advance(); ++shown) {
        const Canvas& screen = player.Screen();
        // Four bytes per pixel: a 2 x 2 screen feeds 2 rows of 8 bytes into the checksum.
        for (int y = 0; y < screen.Height(); ++y)
            checksum = Fnv1a(checksum, screen.Row(y), static_cast<std::size_t>(screen.Width()) * 4);
    }
    EXPECT_EQ(checksum, file.screensChecksum) << std::hex << "0x" << checksum;
}

INSTANTIATE_TEST_SUITE_P(Corpus, GiflibRefusedCorpus, testing::ValuesIn(RefusedCorpusFiles()),
                         [](const testing::TestParamInfo<RefusedCorpusFile>& info) {
                             // gtest takes only letters, digits and underscores here, so
                             // "artificial-gif/no-frames.gif" becomes
                             // "artificial_gif_no_frames_gif". Names must still differ after that.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quillon::test
