#include "engine/TypedText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Effects.h"
#include "engine/JobState.h"
#include "engine/OptionParser.h"
#include "engine/TextLayout.h"
#include "platform/core/Stream.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// The typed pictures of a job set up from the options, as DrawAnimation sets it up, beside
// each picture drawn whole the straightforward way: the text with that many characters on a fresh
// bitmap, then the effects.
class TypedTextTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_);
        // A ramp under the text, so that a misplaced piece of the picture shows.
        Bitmap picture(40, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, static_cast<std::uint32_t>(x * 6 | (y * 20) << 8 | 0x300000));
        FileStream file(Path("ramp.bmp"), FileMode::Create);
        picture.SaveToStream(file);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void SetUpJob(const std::string& options, const JobSettings& settings) {
        const ParsedOptions parsed = ParseJobOptions(options, nullptr, settings);
        ASSERT_FALSE(parsed.Errors.Any) << parsed.Errors.Message;
        job_ = std::make_unique<JobState>(parsed.Request);
    }
    JobState& Job() { return *job_; }

    // Each picture laid over the ones before, compared with the whole drawing of as many
    // characters; returns the pixels of all pictures after the first.
    std::size_t CompareWithWholeDrawings(const std::string& options, const JobSettings& settings = {}) {
        SetUpJob(options, settings);
        const bool transparent = Job().WorkBitmap->GetTransparent();
        DrawTextLines(Job());
        std::unique_ptr<Bitmap> whole = std::move(Job().WorkBitmap);
        Job().WorkBitmap = std::make_unique<Bitmap>();
        const std::unique_ptr<Bitmap> background = LoadJobBackground(Job(), whole->GetWidth(), whole->GetHeight());
        std::vector<AnimationPicture> pictures =
            TypedPictures(Job(), background.get(), transparent, whole->GetTransparentColor(), 10, 200);
        EXPECT_EQ(pictures.size(), CountTextCharacters(Job()));

        Bitmap screen(whole->GetWidth(), whole->GetHeight());
        std::size_t laterPixels = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i + 1));
            const AnimationPicture& p = pictures[i];
            if (i > 0) laterPixels += static_cast<std::size_t>(p.Picture->GetWidth()) * p.Picture->GetHeight();
            for (int y = 0; y < p.Picture->GetHeight(); ++y)
                for (int x = 0; x < p.Picture->GetWidth(); ++x) screen.SetPixel(p.Left + x, p.Top + y, p.Picture->GetPixel(x, y));
            EXPECT_EQ(p.Delay, i + 1 == pictures.size() ? 200 : 10);

            Job().WorkBitmap = std::make_unique<Bitmap>();
            Job().WorkBitmap->SetTransparent(transparent);
            DrawTextLines(Job(), i + 1);
            ApplyEffects(Job(), background.get());
            const Bitmap& expected = *Job().WorkBitmap;
            EXPECT_EQ(p.Picture->GetTransparent(), expected.GetTransparent());
            EXPECT_EQ(p.Picture->GetTransparentColor(), whole->GetTransparentColor());
            int wrong = 0;
            for (int y = 0; y < expected.GetHeight(); ++y)
                for (int x = 0; x < expected.GetWidth(); ++x) wrong += screen.GetPixel(x, y) != expected.GetPixel(x, y);
            EXPECT_EQ(wrong, 0) << "pixels that differ";
        }
        return laterPixels;
    }

    std::unique_ptr<JobState> job_;
    std::filesystem::path dir_ = test::ProcessTempDir("quillon_typed_text_test");
};

// Every kind of line the pictures must follow: characters that overlap the one before (italics,
// an underline, marks), lines that are placed from their end or middle, text whose earlier
// characters move or change shape as it grows (right to left, joined Arabic), colour pictures,
// and the effects, which depend on the pixel at (0, 0).
TEST_F(TypedTextTest, EachPictureShowsWhatTheWholeDrawingShows) {
    struct Case {
        const char* name;
        std::string options;
        JobSettings settings;
    };
    const std::string lines = "text='one\r\ntwo lines\r\n\r\nand jumpy three'";
    const Case cases[] = {
        {"plain", "text='Hello, animated world!' colr='navy' back='$F0F0E0'", {}},
        {"italic underlined", "text='fjord Wave, ffi' ital='true' undr='true' size='20' bord='0'", {}},
        {"marks", "text='Cafe\xCC\x81 noe\xCC\x88l'", {}},
        {"lines centred", lines + " just='center'", {}},
        {"lines right", lines + " just='right' bord='0'", {}},
        {"right to left", "text='abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def'", {}},
        {"joined Arabic", "text='\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7'", {}},
        {"emoji", "text='Hi \xF0\x9F\x98\x80 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok' size='20'", {}},
        {"transparent", "text='See through' tran='true'", {}},
        {"pressed button", "text='Pressed' colr='white' back='$205080'", {"", true, true, 4, JustifyLeft, {}, {}}},
        {"button from the edge", "text='Edge' bord='0' size='30'", {"", true, false, 6, JustifyLeft, {}, {}}},
        {"picture", "text='Over a ramp' tran='true'", {Path("ramp.bmp"), false, false, 10, JustifyLeft, {}, {}}},
        // Lines of the wrapping, not of the text, with zero-width spaces that show nothing new.
        {"wrapped", "text='one two\xE2\x80\x8B three four\xE2\x80\x8B five six' wrap='60'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareWithWholeDrawings(c.options, c.settings);
    }
}

// A picture costs what its character adds: twice the characters on one line take about twice
// the pixels, not four times as a whole picture per character would.
TEST_F(TypedTextTest, PicturesGrowWithTheTextNotWithItsSquare) {
    const std::string text = "The quick brown fox jumps over the lazy dog, then naps; and more of it. ";
    const std::size_t shorter = CompareWithWholeDrawings("text='" + text.substr(0, 36) + "'");
    const std::size_t longer = CompareWithWholeDrawings("text='" + text + "'");
    EXPECT_GT(shorter, 0u);
    EXPECT_LT(static_cast<double>(longer) / static_cast<double>(shorter), 2.6);
}

}  // namespace
}  // namespace quillon
