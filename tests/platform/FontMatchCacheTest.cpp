// The face match cache: a warm cache answers what fontconfig answers without reading the font
// configuration, and an answer stops counting as soon as the configuration changes.

#include "platform/text/FontMatchCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>
#include <memory>

#include "platform/text/FontMatcher.h"
#include "tests/support/FontMatchCacheFile.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

struct Request {
    const char* name;
    const char* family;
    bool bold;
    bool italic;
    const char* pattern;  // fc-match's pattern for families without our own aliases, else nullptr
};

const Request Requests[] = {
    {"TimesNewRoman", "Times New Roman", false, false, nullptr},
    {"CourierBoldItalic", "courier", true, true, nullptr},
    {"DejaVuSansBold", "DejaVu Sans", true, false, "DejaVu Sans:bold"},
    {"LiberationSansItalic", "Liberation Sans", false, true, "Liberation Sans:italic"},
    {"MonospaceBoldItalic", "monospace", true, true, "monospace:bold:italic"},
    {"NotInstalled", "No Such Family", false, false, "No Such Family"},
};

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

// fontconfig's own command-line matcher, run on the system configuration.
std::string FcMatchFile(const std::string& pattern) { return CommandOutput("fc-match -f '%{file}' '" + pattern + "'"); }

class FontMatchCacheTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "cache"); }
    void TearDown() override {
        unsetenv("FONTCONFIG_FILE");
        std::filesystem::remove_all(dir_);
    }

    // Apart from the configuration: writing the cache must not look like a configuration change.
    std::filesystem::path CacheFile() const { return dir_ / "cache" / "fontmatch"; }

    // A configuration of the system's plus one alias for a family nobody has installed.
    void WriteConfig(const char* target) {
        std::filesystem::create_directories(dir_ / "config");
        const auto file = dir_ / "config" / "fonts.conf";
        std::ofstream(file) << R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
<include ignore_missing="yes">/etc/fonts/fonts.conf</include>
<alias binding="strong"><family>Quillon Test Family</family><prefer><family>)"
                            << target << R"(</family></prefer></alias></fontconfig>)";
        // Two writes within one clock tick must still look different.
        static int tick = 0;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++tick));
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_font_match_cache_test");
};

TEST_F(FontMatchCacheTest, WarmCacheAnswersLikeFontconfigWithoutReadingTheConfiguration) {
    {
        FontMatcher cold(CacheFile());
        for (const Request& r : Requests) {
            const FaceList faces = cold.Match(r.family, r.bold, r.italic);
            EXPECT_TRUE(faces.Complete()) << r.name;
            if (r.pattern) {
                EXPECT_EQ(faces[0].Path, FcMatchFile(r.pattern)) << r.name;
            }
        }
    }
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));

    FontMatcher warm(CacheFile());
    FontMatcher uncached;
    for (const Request& r : Requests) {
        const FaceList cached = warm.Match(r.family, r.bold, r.italic);
        const FaceList fresh = uncached.Match(r.family, r.bold, r.italic);
        EXPECT_EQ(cached[0], fresh[0]) << r.name;
        EXPECT_FALSE(cached.Complete()) << r.name;
    }
    EXPECT_FALSE(warm.ConfigLoaded());

    // The fallbacks come from the full match, the face itself unchanged.
    const FaceList all = warm.MatchAll("Times New Roman", false, false);
    EXPECT_TRUE(warm.ConfigLoaded());
    EXPECT_GT(all.Count(), 1u);
    EXPECT_EQ(all[0], uncached.Match("Times New Roman", false, false)[0]);
}

TEST_F(FontMatchCacheTest, ChangedConfigurationIsReadAgain) {
    WriteConfig("Liberation Mono");
    {
        FontMatcher first(CacheFile());
        EXPECT_NE(first.Match("Quillon Test Family", false, false)[0].Path.find("LiberationMono-Regular"),
                  std::string::npos);
    }
    WriteConfig("DejaVu Serif");
    FontMatcher second(CacheFile());
    const FaceList faces = second.Match("Quillon Test Family", false, false);
    EXPECT_NE(faces[0].Path.find("DejaVuSerif"), std::string::npos) << faces[0].Path;
    EXPECT_TRUE(second.ConfigLoaded());
}

TEST_F(FontMatchCacheTest, DamagedOrForeignCacheFilesAreIgnored) {
    const std::string expected = FontMatcher().Match("courier", false, false)[0].Path;
    const char* contents[] = {
        "",
        "not a cache at all\n",
        "quillon font match cache 1\nface zz\n",
        "quillon font match cache 1\nwatch 2f 6d697373696e67\nface 636f7572696572 2f6e6f6e65 0 0 0 0 0\n",
    };
    for (const char* content : contents) {
        std::ofstream(CacheFile(), std::ios::trunc) << content;
        FontMatcher matcher(CacheFile());
        EXPECT_EQ(matcher.Match("courier", false, false)[0].Path, expected) << content;
        EXPECT_TRUE(matcher.ConfigLoaded()) << content;
    }
}

// A face named by a cache file is judged as fontconfig judges the faces it offers the matcher:
// every installed face as fc-list marks it, and a bitmap font as fc-scan reads its file.
TEST(IsOutlineFace, AgreesWithFontconfig) {
    const std::string bitmapFont = test::SourceDir() + "/tests/ui/data/fonts/BitmapTest.bdf";
    std::istringstream faces(CommandOutput("fc-list --format '%{file}|%{index}|%{outline}\\n'") +
                             CommandOutput("fc-scan --format '%{file}|%{index}|%{outline}\\n' '" + bitmapFont + "'"));
    int outlines = 0, others = 0;
    for (std::string line; std::getline(faces, line);) {
        const std::size_t bar = line.find('|'), second = line.rfind('|');
        ASSERT_NE(bar, second) << line;
        const FaceFile face{line.substr(0, bar), std::stoi(line.substr(bar + 1, second - bar - 1)), false, false};
        const bool outline = line.substr(second + 1) == "True";
        EXPECT_EQ(IsOutlineFace(face), outline) << line;
        (outline ? outlines : others) += 1;
    }
    EXPECT_GT(outlines, 0);
    EXPECT_GT(others, 0) << "the bitmap font at least";
    EXPECT_FALSE(IsOutlineFace(FaceFile{"/no/such.ttf", 0, false, false}));
}

// A remembered face the matcher would not choose now (edited by hand, left by another version,
// or its file replaced) is forgotten and matched afresh; the fresh answer is remembered instead.
struct StaleFaceCase {
    const char* name;
    std::string (*file)(const std::filesystem::path& dir, const std::string& fresh);
    int index;
};

const StaleFaceCase StaleFaceCases[] = {
    {"FileGone", [](const std::filesystem::path&, const std::string&) { return std::string("/no/such"); }, 0},
    {"BitmapFont", [](const std::filesystem::path&, const std::string&) {
         return test::SourceDir() + "/tests/ui/data/fonts/BitmapTest.bdf";
     }, 0},
    {"IndexPastTheFacesOfItsFile", [](const std::filesystem::path&, const std::string& fresh) { return fresh; }, 7},
    {"NotAFont", [](const std::filesystem::path& dir, const std::string&) {
         const auto file = dir / "notes.txt";
         std::ofstream(file) << "no font here\n";
         return file.string();
     }, 0},
};

class FontMatchCacheStaleFace : public FontMatchCacheTest, public testing::WithParamInterface<StaleFaceCase> {};

TEST_P(FontMatchCacheStaleFace, IsMatchedAfreshAndReplaced) {
    const StaleFaceCase& c = GetParam();
    const std::string fresh = FcMatchFile("Liberation Sans");
    { FontMatcher cold(CacheFile()); cold.Match("Liberation Sans", false, false); }
    const std::string stale = c.file(dir_, fresh);
    ASSERT_TRUE(test::PointCachedFacesAt(CacheFile(), stale, c.index));

    for (int run = 0; run < 2; ++run) {
        FontMatcher matcher(CacheFile());
        const FaceList faces = matcher.Match("Liberation Sans", false, false);
        EXPECT_EQ(faces[0].Path, fresh) << "run " << run;
        EXPECT_EQ(faces[0].Index, 0) << "run " << run;
        EXPECT_EQ(matcher.ConfigLoaded(), run == 0) << "the second run finds the fresh answer in the cache";
    }
}

INSTANTIATE_TEST_SUITE_P(FontMatchCache, FontMatchCacheStaleFace, testing::ValuesIn(StaleFaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A process writes the cache once, when it is done, however many faces it learnt; and the file
// keeps the faces used last when there are more than it holds.
TEST_F(FontMatchCacheTest, WrittenOnceAtTheEndAndBounded) {
    {
        FontMatcher matcher(CacheFile());
        matcher.Match("Liberation Sans", false, false);
        matcher.Match("Liberation Serif", true, false);
        EXPECT_FALSE(std::filesystem::exists(CacheFile())) << "written before the process was done";
    }
    {
        FontMatcher warm(CacheFile());
        warm.Match("Liberation Sans", false, false);
        warm.Match("Liberation Serif", true, false);
        EXPECT_FALSE(warm.ConfigLoaded());
    }

    std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    const FaceFile face{FcMatchFile("Liberation Sans"), 0, false, false};
    const std::size_t stored = FontMatchCache::MaxEntries + 5;
    {
        FontMatchCache cache(CacheFile());
        for (std::size_t i = 0; i < stored; ++i) {
            cache.Store(config.get(), "Family " + std::to_string(i), false, false, face);
            // Using an old answer makes it recent again: families 1 to 5 are then the oldest.
            if (i == 10) {
                ASSERT_TRUE(cache.Find("Family 0", false, false));
            }
        }
    }
    FontMatchCache reread(CacheFile());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stored; ++i) kept += reread.Find("Family " + std::to_string(i), false, false).has_value();
    EXPECT_EQ(kept, FontMatchCache::MaxEntries);
    EXPECT_TRUE(reread.Find("Family 0", false, false));
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_FALSE(reread.Find("Family " + std::to_string(i), false, false)) << i;
    EXPECT_TRUE(reread.Find("Family " + std::to_string(stored - 1), false, false));
}

// What may change without the cache losing its answers, and what must make it read the font
// configuration again. The home folder and the cache's own folder change all the time; the
// user's configuration and font folders are fontconfig's own.
struct ChangeCase {
    const char* name;
    const char* path;  // under the home folder; a trailing "/" makes a folder
    bool stillUsed;
};

const ChangeCase ChangeCases[] = {
    {"FileSavedInHome", "notes.txt", true},
    {"FolderMadeInHome", "Projects/", true},
    {"FileInTheCacheFolder", "cache/other", true},
    {"UserFontFolderMade", ".fonts/", false},
    {"UserDataFontFolderMade", ".local/share/fonts/", false},
    {"UserConfigurationWritten", ".config/fontconfig/fonts.conf", false},
};

class FontMatchCacheChange : public FontMatchCacheTest, public testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override {
        FontMatchCacheTest::SetUp();
        std::filesystem::create_directories(dir_ / ".local/share");
        std::filesystem::create_directories(dir_ / ".config");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        FontMatchCacheTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(FontMatchCacheChange, OnlyTheFontConfigurationCounts) {
    const ChangeCase& c = GetParam();
    { FontMatcher cold(CacheFile()); cold.Match("Liberation Sans", false, false); }
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    { FontMatcher warm(CacheFile()); warm.Match("Liberation Sans", false, false); ASSERT_FALSE(warm.ConfigLoaded()); }

    const std::filesystem::path changed = dir_ / c.path;
    if (changed.filename().empty()) {
        std::filesystem::create_directories(changed);
    } else {
        std::filesystem::create_directories(changed.parent_path());
        std::ofstream(changed) << R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig/>)";
    }
    // Whatever the clock's resolution, the folder that was written in looks changed.
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
    std::filesystem::last_write_time(changed.filename().empty() ? changed.parent_path().parent_path() : changed.parent_path(), later);

    FontMatcher after(CacheFile());
    EXPECT_EQ(after.Match("Liberation Sans", false, false)[0].Path, FcMatchFile("Liberation Sans"));
    EXPECT_EQ(after.ConfigLoaded(), !c.stillUsed);
}

INSTANTIATE_TEST_SUITE_P(FontMatchCache, FontMatchCacheChange, testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
