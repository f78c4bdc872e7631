#include "engine/Countdown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/CountdownText.h"
#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "reduce/IndexedBitmap.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"
#include "tests/support/Ppm.h"

namespace quillon {
namespace {

using test::DecodeWithGiflib;
using test::GiflibGif;

// 2027-01-01T00:00:00Z, as Python's datetime counts it.
constexpr std::int64_t NewYear2027 = 1798761600;
constexpr std::int64_t TwelveDaysAndABit = 12 * 86400 + 3 * 3600 + 4 * 60 + 5;

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- the deadline and the format ---------------------------------------------------------------

struct DeadlineCase {
    const char* text;
    std::optional<std::int64_t> seconds;  // from Python's datetime.fromisoformat; none: refused
};

TEST(CountdownDeadline, IsoDatesAndTimesWithTheirZone) {
    const DeadlineCase cases[] = {
        {"2027-01-01T00:00:00Z", NewYear2027},
        {"2027-01-01T01:00:00+01:00", NewYear2027},
        {"2024-02-29T23:59:59-05:30", 1709270999},
        {"1970-01-01T00:00Z", 0},
        {"2026-12-19T20:00+14:00", 1797660000},
        {"9999-12-31T23:59:59Z", 253402300799},
        {"2000-03-01T12:34:56+00:00", 951914096},
        {"2027-01-01", std::nullopt},
        {"2027-01-01T00:00:00", std::nullopt},
        {"2027-02-29T00:00:00Z", std::nullopt},
        {"2027-13-01T00:00:00Z", std::nullopt},
        {"2027-01-01T24:00:00Z", std::nullopt},
        {"2027-01-01T00:60:00Z", std::nullopt},
        {"2027-01-01T00:00:60Z", std::nullopt},
        {"2027-01-01T00:00:00.5Z", std::nullopt},
        {"2027-01-01T00:00:00+1:00", std::nullopt},
        {"2027-01-01T00:00:00+01:60", std::nullopt},
        {"2027-01-01T00:00:00+01", std::nullopt},
        {"2027-01-01 00:00:00Z", std::nullopt},
        {"2027-01-01T00:00:00z", std::nullopt},
        {"2027-01-01T00:00:00Z ", std::nullopt},
        {"27-01-01T00:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeadlineFromText(c.text), c.seconds);
    }
}

struct TimeLeftCase {
    const char* format;
    std::int64_t seconds;
    const char* shown;
};

TEST(CountdownFormat, UnitsCountFromTheLargestUsed) {
    const TimeLeftCase cases[] = {
        {DefaultCountdownFormat, TwelveDaysAndABit, "12 03:04:05"},
        {DefaultCountdownFormat, 59, "0 00:00:59"},
        {DefaultCountdownFormat, 400 * 86400, "400 00:00:00"},
        {"hours:minutes:seconds", 100 * 3600 + 61, "100:01:01"},
        {"minutes\\m seconds\\s", 15 * 60 + 49, "15m 49s"},
        {"days \\days, hours h", 3 * 86400 + 7 * 3600 + 59, "3 days, 07 h"},
        {"Mondays seconds", 90061, "Mondays 90061"},
        {"seconds", 5, "05"},
        {"noch days Tage", 3 * 86400 + 5, "noch 3 Tage"},
        {"\\\\minutes", 120, "\\02"},
    };
    for (const TimeLeftCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_TRUE(IsCountdownFormat(c.format));
        EXPECT_EQ(FormatTimeLeft(c.format, c.seconds), c.shown);
    }
}

// A request made without the parser gets at least one frame and at most the largest count.
TEST(CountdownFrames, CountsOutsideTheRangeAreTakenAsItsEnds) {
    CountdownSettings settings;
    settings.Until = NewYear2027;
    for (const auto& [asked, made] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{1, 1}, std::pair{100000, 600}}) {
        settings.Frames = asked;
        const std::vector<std::string> texts = CountdownTexts(settings, NewYear2027 - TwelveDaysAndABit);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(made)) << asked;
        EXPECT_EQ(texts.front(), "12 03:04:05");
    }
}

// --- the option errors -------------------------------------------------------------------------

struct OptionErrorCase {
    const char* options;
    std::string message;
};

TEST(CountdownOptions, BadValuesAreOptionErrors) {
    const std::string good = "anim='countdown' untl='2027-01-01T00:00:00Z' ";
    const auto untl = [](const std::string& v) { return engmsg::BadDeadline + ("untl='" + v + "'"); };
    const auto cfmt = [](const std::string& v) { return engmsg::BadCountdownFormat + ("cfmt='" + v + "'"); };
    const auto cfrm = [](const std::string& v) { return engmsg::BadCountdownFrames + ("cfrm='" + v + "'"); };
    const OptionErrorCase cases[] = {
        {"anim='countdown' untl='2027-01-01' ", untl("2027-01-01")},
        {"anim='countdown' untl='2027-01-01T00:00:00' ", untl("2027-01-01T00:00:00")},
        {"anim='countdown' untl='tomorrow' ", untl("tomorrow")},
        {"cfmt='hours:seconds' ", cfmt("hours:seconds")},
        {"cfmt='seconds and seconds' ", cfmt("seconds and seconds")},
        {"cfmt='time left' ", cfmt("time left")},
        {"cfmt='' ", cfmt("")},
        {"cfmt='days\\' ", cfmt("days\\")},
        {"cfrm='0' ", cfrm("0")},
        {"cfrm='601' ", cfrm("601")},
        {"cfrm='-1' ", cfrm("-1")},
        {"cfrm='ten' ", cfrm("ten")},
        {"cfrm='$10' ", cfrm("$10")},
        {"cfrm='' ", cfrm("")},
        {"text='Hi' ", engmsg::CountdownWithText},
        {"anim='countdown' ", engmsg::NoDeadline},
    };
    for (const OptionErrorCase& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string options = std::string(c.options).starts_with("anim=") ? c.options : good + c.options;
        const ParsedOptions parsed = ParseOptions(options);
        EXPECT_TRUE(parsed.Errors.Any);
        EXPECT_EQ(parsed.Errors.Message, c.message);
    }
    // The same keys, well given, are no error, and a countdown needs no text.
    const ParsedOptions fine = ParseOptions(good + "cfmt='hours:minutes' cfrm='600' cend='Too late' ");
    EXPECT_FALSE(fine.Errors.Any) << fine.Errors.Message;
    EXPECT_EQ(fine.Request.Countdown.Until, NewYear2027);
    EXPECT_EQ(fine.Request.Countdown.Frames, 600);
    EXPECT_EQ(fine.Request.Countdown.Expired, "Too late");
}

// --- the images --------------------------------------------------------------------------------

class CountdownTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The job's GIF written to name, at the given moment.
    std::string Write(const std::string& options, const std::string& name, std::int64_t now) {
        ParsedOptions parsed = ParseJobOptions(options, nullptr, JobSettings{});
        EXPECT_FALSE(parsed.Errors.Any) << parsed.Errors.Message;
        parsed.Request.ReductionMethod = method_;
        parsed.Request.Countdown.Now = now;
        JobResult result = MakeGif(parsed.Request, {}, parsed.Errors);
        result.OutputName = Path(name);
        WriteGif(result);
        return result.OutputName;
    }
    std::string WriteStill(const std::string& options, const std::string& text, const std::string& name) {
        return Write(options + (options.ends_with(' ') ? "" : " ") + "text='" + text + "' ", name, 0);
    }

    // The screens ImageMagick composes from a GIF, each frame as an opaque picture.
    struct Screen {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        bool operator==(const Screen&) const = default;
    };
    std::vector<Screen> Coalesced(const std::string& gif) {
        const std::string stem = Path(std::filesystem::path(gif).stem().string() + "-" + std::to_string(++coalesced_) + "-");
        const std::string command = "/usr/bin/convert '" + gif + "' -coalesce '" + stem + "%03d.ppm'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<Screen> screens;
        for (int k = 0;; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.ppm", k);
            if (!std::filesystem::exists(stem + name)) break;
            Screen s;
            s.pixels = test::ReadPpm(stem + name, s.width, s.height);
            screens.push_back(std::move(s));
        }
        return screens;
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_countdown_test");
    // A fixed palette maps every pixel on its own, so that a frame and the still image of the
    // same text must agree exactly.
    std::uint8_t method_ = reduction::Netscape;
    int coalesced_ = 0;  // files of each call's frames apart from the others'
};

const std::string Base = "anim='countdown' untl='2027-01-01T00:00:00Z' colr='red' back='white' font='Liberation Sans' size='14'";

// The control extension of each frame: its delay.
std::vector<int> DelaysOf(const GiflibGif& gif) {
    std::vector<int> delays;
    for (const auto& frame : gif.frames)
        for (const auto& e : frame.extensions)
            if (e.label == 0xF9 && !e.blocks.empty() && e.blocks[0].size() >= 4)
                delays.push_back(e.blocks[0][1] | (e.blocks[0][2] << 8));
    return delays;
}

bool HasLoopExtension(const GiflibGif& gif) {
    for (const auto& e : gif.frames.at(0).extensions)
        if (e.label == 0xFF && !e.blocks.empty() && std::string(e.blocks[0].begin(), e.blocks[0].end()) == "NETSCAPE2.0")
            return true;
    return false;
}

struct FramesCase {
    const char* options;  // added to Base
    std::int64_t left;    // seconds before the deadline
    std::size_t frames;
    bool loops;
};

// Giflib reads one frame a second for the frames asked, fewer when the deadline comes first (the
// last of them the expired text), one colour table for all, each frame after the first smaller
// than the screen, and one play unless loop asks for more.
TEST_F(CountdownTest, OneFrameASecondWithOneTable) {
    const FramesCase cases[] = {
        {"", TwelveDaysAndABit, 60, false},
        {"cfrm='5'", TwelveDaysAndABit, 5, false},
        {"cfrm='5' loop='0'", TwelveDaysAndABit, 5, true},
        {"pack='true'", TwelveDaysAndABit, 60, false},
        {"butn='true'", TwelveDaysAndABit, 60, false},
        {"", 3, 4, false},
        {"cfrm='3'", 3, 3, false},
        {"", 1, 2, false},
    };
    for (const FramesCase& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " left " + std::to_string(c.left));
        const GiflibGif gif = DecodeWithGiflib(FileBytes(Write(Base + " " + c.options, "frames.gif", NewYear2027 - c.left)));
        ASSERT_EQ(gif.frames.size(), c.frames);
        EXPECT_EQ(DelaysOf(gif), std::vector<int>(c.frames, 100));
        EXPECT_EQ(HasLoopExtension(gif), c.loops);
        EXPECT_TRUE(gif.globalTable.has_value());
        for (std::size_t k = 0; k < gif.frames.size(); ++k) {
            EXPECT_FALSE(gif.frames[k].localTable.has_value()) << k;
            if (k > 0) {
                EXPECT_LT(gif.frames[k].width * gif.frames[k].height, gif.screenWidth * gif.screenHeight) << k;
            }
        }
    }
}

// Frame 1 shows the time left at the moment of drawing and the last frame the time a frame per
// second later, as ImageMagick composes them: the same pixels as the still images of those texts.
TEST_F(CountdownTest, FirstAndLastFramesShowTheTimeLeft) {
    struct Case {
        const char* countdown;  // added to Base
        const char* still;      // the same look without the countdown's keys
        const char* first;
        const char* last;
        std::size_t frames;
    } cases[] = {
        {"", "", "12 03:04:05", "12 03:03:06", 60},
        {"butn='true' bbrd='4'", "butn='true' bbrd='4'", "12 03:04:05", "12 03:03:06", 60},
        {"just='right' bord='3'", "just='right' bord='3'", "12 03:04:05", "12 03:03:06", 60},
        {"cfmt='hours:minutes:seconds' cfrm='3'", "", "291:04:05", "291:04:03", 3},
        // A format that is no UTF-8 is read as Windows-1252, as a text is.
        // Two frames that look the same are one frame of both delays.
        {"cfmt='\xE9 minutes\\m' cfrm='2'", "", "\xE9 17464m", "\xE9 17464m", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        const std::vector<Screen> screens = Coalesced(Write(Base + " " + c.countdown, "countdown.gif", NewYear2027 - TwelveDaysAndABit));
        ASSERT_EQ(screens.size(), c.frames);
        const std::string still = std::string("colr='red' back='white' font='Liberation Sans' size='14' ") + c.still;
        const std::vector<Screen> first = Coalesced(WriteStill(still, c.first, "first.gif"));
        const std::vector<Screen> last = Coalesced(WriteStill(still, c.last, "last.gif"));
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_TRUE(screens.front() == first[0]);
        EXPECT_TRUE(screens.back() == last[0]);
    }
}

// At the deadline and after it, the file is the still image of the expired text, byte for byte.
TEST_F(CountdownTest, PassedDeadlineGivesTheExpiredStill) {
    struct Case {
        const char* countdown;  // added to Base
        const char* still;      // added to the still image's options
        std::int64_t after;     // seconds past the deadline
        const char* text;
    } cases[] = {
        {"", "", 0, "expired"},
        {"", "", 86400 * 400, "expired"},
        {"cend='Sold out'", "", 1, "Sold out"},
        {"cend='Sold out' butn='true'", "butn='true'", 1, "Sold out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        const auto gif = FileBytes(Write(Base + " " + c.countdown, "after.gif", NewYear2027 + c.after));
        const std::string still = std::string("colr='red' back='white' font='Liberation Sans' size='14' ") + c.still;
        EXPECT_EQ(gif, FileBytes(WriteStill(still, c.text, "expected.gif")));
        EXPECT_EQ(DecodeWithGiflib(gif).frames.size(), 1u);
    }
}

// The frames' changed rectangles and one table come within 5 % of what gifsicle -O3 makes of
// the same file.
TEST_F(CountdownTest, SizeNearGifsicle) {
    if (!std::filesystem::exists("/usr/bin/gifsicle")) GTEST_SKIP() << "gifsicle is not installed";
    method_ = reduction::Quantize;
    for (const char* decoration : {"", "pack='true'", "butn='true' size='30'"}) {
        SCOPED_TRACE(decoration);
        const std::string ours = Write(Base + " " + decoration, "ours.gif", NewYear2027 - TwelveDaysAndABit);
        const std::string theirs = Path("gifsicle.gif");
        ASSERT_EQ(std::system(("/usr/bin/gifsicle -O3 '" + ours + "' -o '" + theirs + "'").c_str()), 0);
        const auto oursSize = static_cast<double>(std::filesystem::file_size(ours));
        const auto theirSize = static_cast<double>(std::filesystem::file_size(theirs));
        EXPECT_LE(oursSize, theirSize * 1.05) << oursSize << " bytes against " << theirSize;
    }
}

}  // namespace
}  // namespace quillon
