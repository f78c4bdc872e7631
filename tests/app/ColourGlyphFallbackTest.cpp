// Emoji in a written image: in colour from the colour font, and, on a system without one, from
// an ordinary font in the text colour with no complaint.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/app/RunQuillon.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the children a test starts, and takes it away again.
struct ScopedVariable {
    ScopedVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { ::unsetenv(name_); }
    const char* name_;
};

// The colours the image shows that blue text on white cannot make.
int ForeignColours(const fs::path& gifFile) {
    std::ifstream in(gifFile, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const test::GiflibGif gif = test::DecodeWithGiflib(bytes);
    const auto& frame = gif.frames.at(0);
    const auto& table = frame.localTable ? *frame.localTable : *gif.globalTable;
    std::vector<bool> used(table.colors.size());
    for (std::uint8_t index : frame.pixels) used.at(index) = true;
    int foreign = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto& c = table.colors[i];
        if (used[i] && !(c.blue >= 254 && std::abs(c.red - c.green) <= 1)) ++foreign;
    }
    return foreign;
}

TEST(ColourGlyphFallback, EmojiInColourOrInTheTextColourWithoutAColourFont) {
    if (!fs::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf") ||
        !fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "needs fonts-noto-color-emoji and the DejaVu fonts";
    const fs::path dir = test::ProcessTempDir("quillon_colour_fallback");
    fs::create_directories(dir);
    // A font configuration of ordinary fonts only: no colour face to be found.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                         "<dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                                         "<dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                         "<cachedir>" << (dir / "fc").string() << "</cachedir>\n</fontconfig>\n";
    const ScopedVariable cache("XDG_CACHE_HOME", (dir / "cache").string());
    struct Case {
        const char* name;
        bool colourFont;
    };
    for (const Case& c : {Case{"with the colour font", true}, Case{"without it", false}}) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedVariable> config;
        if (!c.colourFont) config.emplace("FONTCONFIG_FILE", (dir / "fonts.conf").string());
        const fs::path out = dir / "emoji.gif";
        const test::Outcome outcome = test::RunQuillon(
            {"colr='blue'", "back='white'", "font='Liberation Sans'", "size='24'", "text='Hi \xF0\x9F\x98\x80'",
             "outp='" + out.string() + "'"},
            dir);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "") << "no font is reported missing";
        const int foreign = ForeignColours(out);
        EXPECT_EQ(foreign > 8, c.colourFont) << foreign << " colours beside blue on white";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
