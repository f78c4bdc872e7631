// The face match cache: a warm cache answers what fontconfig answers without reading the font
// configuration, and an answer stops counting as soon as the configuration changes.

#include "platform/text/FontMatchCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/text/FontMatcher.h"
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

// fontconfig's own command-line matcher, run on the system configuration.
std::string FcMatchFile(const std::string& pattern) {
    const std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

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
    FontMatcher cold(CacheFile());
    for (const Request& r : Requests) {
        const FaceList faces = cold.Match(r.family, r.bold, r.italic);
        EXPECT_TRUE(faces.Complete()) << r.name;
        if (r.pattern) {
            EXPECT_EQ(faces[0].Path, FcMatchFile(r.pattern)) << r.name;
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

}  // namespace
}  // namespace quillon
