/*
 * Draws one string through a single renderer under several font names and sizes, checking after
 * each step how many faces are loaded and whether the pixels match those of a fresh renderer. The
 * order of steps matters, since the renderer lives through all of them and the expected counts are
 * running totals. Where the names resolve to different files, the test skips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/text/FontMatcher.h"
#include "platform/text/TextRenderer.h"

namespace quillon {
namespace {

// The font is set before measuring because the bitmap takes its size from the text's extent in
// that font; the extra 2 leaves room around text drawn at (1, 1).
std::unique_ptr<Bitmap> Draw(TextRenderer& renderer, const std::string& name, int size) {
    Font font;
    font.Name = name;
    font.Size = size;
    renderer.SetFont(font);
    const std::string text = "Shared faces";
    auto b = std::make_unique<Bitmap>(renderer.TextWidth(text) + 2, renderer.TextHeight() + 2, PixelFormat::Bits24);
    renderer.TextOut(*b, 1, 1, text, 0xFFFFFF);
    return b;
}

// Names that fontconfig resolves to one file share its face at a size; each draws as a renderer
// that met only that name does.
TEST(SharedFaces, NamesOfOneFileShareItsFaceAtEachSize) {
    const std::vector<std::string> names = {"Liberation Sans", "Arial", "Helvetica"};
    for (const std::string& name : names) {
        if (!(FontMatcher::Instance().Match(name, false, false)[0] == FontMatcher::Instance().Match(names[0], false, false)[0]))
            GTEST_SKIP() << name << " does not resolve to the file of " << names[0] << " here";
    }
    struct Step {
        std::string name;
        int size;
        std::size_t faces;  // loaded after drawing
    };
    // Three names at size 14 need one face; Arial at 15 adds a second, which Liberation Sans at 15
    // then reuses.
    const std::vector<Step> steps = {{"Liberation Sans", 14, 1}, {"Arial", 14, 1}, {"Helvetica", 14, 1},
                                     {"Arial", 15, 2}, {"Liberation Sans", 15, 2}};
    TextRenderer shared;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name + " " + std::to_string(step.size));
        const std::unique_ptr<Bitmap> drawn = Draw(shared, step.name, step.size);
        EXPECT_EQ(shared.LoadedFaceCount(), step.faces);
        TextRenderer alone;
        const std::unique_ptr<Bitmap> expected = Draw(alone, step.name, step.size);
        ASSERT_EQ(drawn->GetWidth(), expected->GetWidth());
        int differ = 0;
        for (int y = 0; y < expected->GetHeight(); ++y)
            for (int x = 0; x < expected->GetWidth(); ++x) differ += drawn->GetPixel(x, y) != expected->GetPixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace quillon
