/*
 * Checks how the service's settings are read from an ini file, from the environment and from
 * defaults. Each test writes a small file, loads it with LoadServeConfig and compares the fields
 * or expects an exception. Keys can also come from an environment variable, which the fixture
 * clears around each test.
 */
#include "serve/ServeConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Errors.h"
#include "serve/ServeMessages.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// The variable is process-wide and takes the place of the file's keys, so one left set would
// change the result of the next test.
class ServeConfigTest : public testing::Test {
protected:
    void SetUp() override { unsetenv(servemsg::KeysVariable); }
    void TearDown() override { unsetenv(servemsg::KeysVariable); }

    // Each call overwrites the same file, so a configuration has to be loaded before the next one
    // is written.
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path folder = test::ProcessTempDir("serve-config");
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "quillon-serve.ini";
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(ServeConfigTest, ReadsEverySection) {
    const ServeConfig config = LoadServeConfig(Write(R"(; the service
[server]
listen = 127.0.0.1:9000 [::1]:9001
workers = 3
queue = 7
connections = 100
read_timeout = 2.5
idle_timeout = 4
render_timeout = 0.5
grace = 9
pictures = /srv/pictures
keys = 000102030405060708090a0b0c0d0e0f
salt = pepper

[limits]
pixels = 100000
frame_pixels = 2000000
text_bytes = 50
query_bytes = 1000
header_bytes = 4000

[preset button]
options = butn=true&back=navy&colr=white
allow = text colr
public = true
)"));
    // Addresses are separated by blanks. The brackets only part an IPv6 address from its port and
    // are not stored.
    EXPECT_EQ(config.Listen, (std::vector<ListenAddress>{{"127.0.0.1", 9000}, {"::1", 9001}}));
    EXPECT_EQ(config.Workers, 3u);
    EXPECT_EQ(config.Queue, 7u);
    EXPECT_EQ(config.Connections, 100u);
    // Timeouts are in seconds and may have a fraction, unlike the pixel limits, where 4e6 is
    // refused below.
    EXPECT_EQ(config.ReadTimeout.count(), 2.5);
    EXPECT_EQ(config.IdleTimeout.count(), 4);
    EXPECT_EQ(config.RenderTimeout.count(), 0.5);
    EXPECT_EQ(config.Grace.count(), 9);
    EXPECT_EQ(config.Pictures, std::filesystem::path("/srv/pictures"));
    ASSERT_EQ(config.Keys.size(), 1u);
    EXPECT_EQ(config.Keys[0].back(), 0x0f);
    EXPECT_EQ(config.Salt, "pepper");
    EXPECT_EQ(config.Limits.Pixels, 100000u);
    EXPECT_EQ(config.Limits.FramePixels, 2000000u);
    EXPECT_EQ(config.Limits.TextBytes, 50u);
    EXPECT_EQ(config.Limits.QueryBytes, 1000u);
    EXPECT_EQ(config.Limits.HeaderBytes, 4000u);
    ASSERT_EQ(config.Presets.count("button"), 1u);
    const Preset& button = config.Presets.at("button");
    // A preset's options are written as a query string and keep their order, while the allowed
    // keys form a set.
    EXPECT_EQ(button.Options, (std::vector<QueryParameter>{{"butn", "true"}, {"back", "navy"}, {"colr", "white"}}));
    EXPECT_EQ(button.Allowed, (std::set<std::string>{"text", "colr"}));
    EXPECT_TRUE(button.Public);
}

TEST_F(ServeConfigTest, WithoutAFileEverySettingHasItsSafeDefault) {
    // No path at all is accepted and gives the defaults; a path to a file that does not exist
    // throws, as the last test shows.
    const ServeConfig config = LoadServeConfig(std::nullopt);
    EXPECT_TRUE(config.Keys.empty());
    EXPECT_EQ(config.Limits.Pixels, 4'000'000u);
    EXPECT_TRUE(config.Presets.empty());
}

TEST_F(ServeConfigTest, TheEnvironmentsKeysReplaceTheFilesKeys) {
    setenv(servemsg::KeysVariable, "ffeeddccbbaa99887766554433221100,000102030405060708090a0b0c0d0e0f", 1);
    const ServeConfig config = LoadServeConfig(Write("[server]\nkeys = 0f0e0d0c0b0a09080706050403020100\n"));
    // The file's single key is gone, not added to: two keys remain, in the order the variable
    // lists them.
    ASSERT_EQ(config.Keys.size(), 2u);
    EXPECT_EQ(config.Keys[0].front(), 0xff);
}

TEST_F(ServeConfigTest, RefusesWhatItDoesNotKnow) {
    for (const char* text : {
             "[server]\nlisten = localhost:80\n",   // names are not resolved
             "[server]\nlisten = ::1:80\n",         // IPv6 goes in brackets
             "[server]\nlisten = 127.0.0.1:65536\n",
             "[server]\nworkers = -1\n",
             "[server]\nread_timeout = 0\n",
             "[server]\ngrace = soon\n",
             "[server]\nconnections = 0\n",
             "[server]\nkeys = 0001\n",
             "[server]\nlistne = 127.0.0.1:80\n",  // a typo must not go unnoticed
             "[limits]\npixels = 0\n",
             "[limits]\npixels = 4e6\n",
             "[limit]\npixels = 10\n",
             "[preset a/b]\nallow = text\n",
             "[preset x]\noptions = text=%zz\n",
             "[preset x]\npublic = yes\n",
             "[preset x]\nallowed = text\n",
         }) {
        // Each text has one fault, so a case cannot pass because of another. The port 65536 is one
        // past the highest, and a key of two bytes is refused where sixteen are accepted.
        EXPECT_THROW(LoadServeConfig(Write(text)), ConvertError) << text;
    }
    // A section header that is not closed is reported like a file that cannot be opened, not as a
    // bad value.
    EXPECT_THROW(LoadServeConfig(Write("[server\n")), FileOpenError);
    EXPECT_THROW(LoadServeConfig(std::filesystem::path("/nonexistent/quillon-serve.ini")), FileOpenError);
}

}  // namespace
}  // namespace quillon
