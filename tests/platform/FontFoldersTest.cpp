#include "platform/text/FontMatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Errors.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

const std::filesystem::path DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(DejaVuSans)) GTEST_SKIP() << DejaVuSans << " is not installed";
        // A name that is not plain XML text, as the configuration carries it.
        std::filesystem::create_directories(fonts_);
        std::filesystem::copy_file(DejaVuSans, fonts_ / "DejaVuSans.ttf");
        std::filesystem::create_directories(empty_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    const std::filesystem::path dir_ = test::ProcessTempDir("font-folders");
    const std::filesystem::path fonts_ = dir_ / "fonts & <faces>";
    const std::filesystem::path empty_ = dir_ / "empty";
};

// The same face in the folder and among the system's fonts ties on every point of the match; the
// folder's copy wins, and without the system's fonts it stands in for any family.
TEST_F(FontFoldersTest, TheFoldersFacesComeFirstOrAlone) {
    const std::string copy = (fonts_ / "DejaVuSans.ttf").string();
    EXPECT_EQ(FontMatcher().Match("DejaVu Sans", false, false)[0].Path, DejaVuSans.string());
    EXPECT_EQ(FontMatcher(FontFolders{{fonts_.string()}, true}).Match("DejaVu Sans", false, false)[0].Path, copy);

    FontMatcher alone(FontFolders{{fonts_.string()}, false});
    const FaceList faces = alone.MatchAll("Liberation Serif", true, false);
    ASSERT_EQ(faces.Count(), 1u);
    EXPECT_EQ(faces[0].Path, copy);
    EXPECT_TRUE(faces[0].SyntheticBold);

    FontMatcher none(FontFolders{{empty_.string()}, false});
    EXPECT_THROW(none.Match("DejaVu Sans", false, false), OutOfResources);
}

}  // namespace
}  // namespace quillon
