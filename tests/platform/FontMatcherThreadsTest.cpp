// One matcher asked by many threads at once answers each as it answers one thread alone, with no
// cache, a cache still empty, and a warm one.

#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/FontMatcher.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

struct FaceCase {
    const char* family;
    bool bold;
    bool italic;
    const char* file;  // the installed file of that face (fc-list)
};

const FaceCase Faces[] = {
    {"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
    {"Liberation Sans", true, false, "LiberationSans-Bold.ttf"},
    {"Liberation Serif", false, true, "LiberationSerif-Italic.ttf"},
    {"courier", true, true, "LiberationMono-BoldItalic.ttf"},
    {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
    {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
    {"DejaVu Serif", false, true, "DejaVuSerif-Italic.ttf"},
    {"DejaVu Sans Mono", true, true, "DejaVuSansMono-BoldOblique.ttf"},
};
constexpr std::size_t Threads = std::size(Faces);
constexpr int Rounds = 4;
// Latin, Greek, Cyrillic, Hebrew, an emoji: characters that send a renderer to different fallbacks.
constexpr char32_t Probes[] = {U'A', U'\u03A9', U'\u0416', U'\u05D0', U'\U0001F600'};

// What the matcher answers for one face: the face, the complete list and which faces of it
// hold each probe, and the colour faces.
struct Answer {
    FaceFile face;
    std::vector<FaceFile> all;
    std::vector<bool> coverage;
    std::vector<FaceFile> colour;
    bool operator==(const Answer&) const = default;
};

std::vector<FaceFile> FacesOf(const FaceList& list) {
    std::vector<FaceFile> faces;
    for (std::size_t i = 0; i < list.Count(); ++i) faces.push_back(list[i]);
    return faces;
}

Answer Ask(FontMatcher& matcher, const FaceCase& c) {
    Answer answer;
    answer.face = matcher.Match(c.family, c.bold, c.italic)[0];
    const FaceList all = matcher.MatchAll(c.family, c.bold, c.italic);
    answer.all = FacesOf(all);
    for (std::size_t i = 0; i < all.Count(); ++i) {
        for (const char32_t probe : Probes) answer.coverage.push_back(all.HasChar(i, probe));
    }
    answer.colour = FacesOf(matcher.ColourFaces());
    return answer;
}

enum class Cache { None, Empty, Warm };

class FontMatcherThreadsTest : public ::testing::TestWithParam<Cache> {
protected:
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (GetParam() == Cache::Warm) {
            FontMatcher cold(CacheFile());
            for (const FaceCase& c : Faces) cold.Match(c.family, c.bold, c.italic);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<FontMatcher> NewMatcher() const {
        if (GetParam() == Cache::None) return std::make_unique<FontMatcher>();
        // Each matcher starts from the same file: the one made in SetUp, or none.
        fs::copy_file(dir_ / "fontmatch", dir_ / "fontmatch-copy", fs::copy_options::overwrite_existing, error_);
        if (GetParam() == Cache::Empty) fs::remove(dir_ / "fontmatch-copy", error_);
        return std::make_unique<FontMatcher>(dir_ / "fontmatch-copy");
    }
    fs::path CacheFile() const { return dir_ / "fontmatch"; }

    fs::path dir_ = test::ProcessTempDir("quillon_font_matcher_threads_test");
    mutable std::error_code error_;
};

TEST_P(FontMatcherThreadsTest, EightThreadsAtOnceAnswerAsOneThreadAlone) {
    std::vector<Answer> alone;
    {
        const auto matcher = NewMatcher();
        for (const FaceCase& c : Faces) {
            alone.push_back(Ask(*matcher, c));
            EXPECT_EQ(fs::path(alone.back().face.Path).filename(), c.file) << c.family;
            EXPECT_GT(alone.back().all.size(), 1u) << c.family;
        }
    }

    const auto matcher = NewMatcher();
    std::vector<std::vector<Answer>> together(Threads);
    std::barrier start(static_cast<std::ptrdiff_t>(Threads));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each thread starts on a face of its own and goes on to the others' faces.
            for (int round = 0; round < Rounds; ++round) together[t].push_back(Ask(*matcher, Faces[(t + round) % Threads]));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < Threads; ++t) {
        for (int round = 0; round < Rounds; ++round) {
            const std::size_t face = (t + round) % Threads;
            EXPECT_TRUE(together[t][round] == alone[face]) << "thread " << t << ", " << Faces[face].family;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, FontMatcherThreadsTest, ::testing::Values(Cache::None, Cache::Empty, Cache::Warm),
                         [](const ::testing::TestParamInfo<Cache>& info) {
                             return std::string(info.param == Cache::None ? "NoCache" : info.param == Cache::Empty ? "EmptyCache" : "WarmCache");
                         });

}  // namespace
}  // namespace quillon
