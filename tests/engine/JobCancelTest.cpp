// Stopping a running job through its cancel flag, and the settings a caller hands a job without
// an option string.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/JobState.h"
#include "gif/GIFDefaults.h"
#include "tests/support/GiflibDecode.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// A gauge that raises the cancel flag on its n-th move, as a user pressing Cancel at that moment.
class CancellingGauge : public Gauge {
public:
    CancellingGauge(std::atomic<bool>& flag, int cancelAtMove) : flag_(flag), cancelAt_(cancelAtMove) {}
    void SetMaxValue(int) override {}
    void SetProgress(int) override {
        if (++moves_ == cancelAt_) flag_ = true;
    }
    int Moves() const { return moves_; }

private:
    std::atomic<bool>& flag_;
    int cancelAt_;
    int moves_ = 0;
};

class JobCancelTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_);
        context_.Cancel = &flag_;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The job the preview runs: the caller's lines, a bevel of 4 when buttonize is on.
    void Run(const std::string& options, const StringList& lines, bool buttonize, const JobContext& context) {
        MakeGifFile(options, &lines, JobSettings{"", buttonize, false, 4, JustifyLeft, {}, {}}, context);
    }

    std::string Out() const { return (dir_ / "out.gif").string(); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon-job-cancel");
    std::atomic<bool> flag_{false};
    JobContext context_;
};

struct CancelCase {
    const char* name;
    int lines;
    bool buttonize;
    int cancelAtMove;  // 0: never
};

// A gauge move happens once per drawn line, once per bevelled column, and as the colours are
// reduced and the file encoded; the flag raised at the last but one move (-1) is seen at the last.
const CancelCase CancelCases[] = {
    {"while drawing the lines", 5, false, 2},
    {"while bevelling", 1, true, 10},
    {"at the end of the encoding", 3, false, -1},
    {"at the end of the encoding of a button", 1, true, -1},
};

TEST_F(JobCancelTest, CancelledJobRaisesAndLeavesTheOldFile) {
    for (const CancelCase& c : CancelCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Out()) << "previous";
        flag_ = false;
        StringList lines;
        for (int i = 0; i < c.lines; ++i) lines.Add("Line " + std::to_string(i));
        // Learn how many moves the job makes when nobody cancels (it writes the file then).
        CancellingGauge counter(flag_, 0);
        context_.Progress = &counter;
        Run("text='h' outp='" + (dir_ / "full.gif").string() + "' ", lines, c.buttonize, context_);
        ASSERT_TRUE(std::filesystem::exists(dir_ / "full.gif"));
        const int cancelAt = c.cancelAtMove > 0 ? c.cancelAtMove : counter.Moves() - 1;

        CancellingGauge gauge(flag_, cancelAt);
        context_.Progress = &gauge;
        try {
            Run("text='h' outp='" + Out() + "' ", lines, c.buttonize, context_);
            ADD_FAILURE() << "the job ran to its end";
        } catch (const JobCancelled& error) {
            EXPECT_STREQ(error.what(), engmsg::Cancelled);
        }
        EXPECT_EQ(gauge.Moves(), cancelAt);  // stopped at the next progress point
        EXPECT_EQ(Contents(Out()), "previous");
        std::filesystem::remove(dir_ / "full.gif");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
    }
}

// Cancelled once the whole text is drawn: each kind of animation stops before its frames are
// all made and encoded, also the scroll, whose frames are only turned copies of that drawing.
TEST_F(JobCancelTest, AnAnimationStopsBetweenItsFrames) {
    for (const char* kind : {"blink", "type", "scroll"}) {
        SCOPED_TRACE(kind);
        flag_ = false;
        CancellingGauge gauge(flag_, 1);
        context_.Progress = &gauge;
        EXPECT_THROW(Run(std::string("anim='") + kind + "' text='h' outp='" + Out() + "' ", StringList{"Moving"}, false, context_),
                     JobCancelled);
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
}

// The positions a gauge is moved to.
class RecordingGauge : public Gauge {
public:
    void SetMaxValue(int value) override { Maxima.push_back(value); }
    void SetProgress(int value) override { Positions.push_back(value); }
    std::vector<int> Maxima, Positions;
};

// The gauge runs once from empty to full over the whole job, reduction and encoding included: it
// never falls back, and it still moves after the drawing and the bevel are done.
TEST_F(JobCancelTest, GaugeCoversTheWholeJob) {
    for (const bool buttonize : {false, true}) {
        SCOPED_TRACE(buttonize ? "a button" : "plain");
        RecordingGauge drawingOnly;
        JobContext context;
        context.Progress = &drawingOnly;
        // A large image, many rows for the reduction; one line, one move of the drawing.
        Run("size='160' text='h' outp='" + Out() + "' ", StringList{"Wg"}, buttonize, context);
        const std::vector<int>& positions = drawingOnly.Positions;
        ASSERT_GE(positions.size(), 6u);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        EXPECT_EQ(positions.back(), 100);
        for (const int maximum : drawingOnly.Maxima) EXPECT_EQ(maximum, 100);
        // The reduction reports every 32 rows of an image a few hundred rows high: several moves
        // between the drawing's last and the encoding's.
        const auto beyondHalf = std::count_if(positions.begin(), positions.end(), [](int p) { return p > 50 && p < 100; });
        EXPECT_GE(beyondHalf, 3);
    }
}

TEST_F(JobCancelTest, FlagThatStaysClearChangesNothing) {
    const StringList lines{"Hello"};
    Run("text='h' outp='" + Out() + "' ", lines, true, context_);
    Run("text='h' outp='" + (dir_ / "plain.gif").string() + "' ", lines, true, JobContext{});
    EXPECT_EQ(Contents(Out()), Contents((dir_ / "plain.gif").string()));
}

// A path or face name with an apostrophe cannot travel in an option value; handed over directly
// it reaches the job whole.
TEST_F(JobCancelTest, OutputAndFaceGivenDirectly) {
    const std::filesystem::path folder = dir_ / "it's here";
    std::filesystem::create_directories(folder);
    const std::string output = (folder / "o'clock.gif").string();
    const StringList lines{"Hello"};
    JobSettings settings;
    settings.OutputName = output;
    settings.FontName = "Liberation Mono";
    MakeGifFile("text='h' ", &lines, settings);
    ASSERT_TRUE(std::filesystem::exists(output));

    MakeGifFile("font='Liberation Mono' text='h' outp='" + Out() + "' ", &lines, JobSettings{});
    EXPECT_EQ(Contents(output), Contents(Out()));
    MakeGifFile("text='h' outp='" + (dir_ / "serif.gif").string() + "' ", &lines, JobSettings{});
    EXPECT_NE(Contents(output), Contents((dir_ / "serif.gif").string()));  // the face did change the image
}

}  // namespace
}  // namespace quillon
