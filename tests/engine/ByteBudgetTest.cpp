// maxb: a budget the packed image meets changes nothing; a smaller one costs colours and then
// loss, each told as a warning; one that even two colours at the most loss miss is refused,
// naming the smallest size reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineMessages.h"
#include "engine/Job.h"
#include "engine/OptionParser.h"
#include "engine/PackedGif.h"
#include "tests/support/GiflibDecode.h"

namespace quillon {
namespace {

JobResult RunJob(const std::string& options) {
    const ParsedOptions parsed = ParseJobOptions(options + " ", nullptr, {});
    return MakeGif(parsed.Request, {}, parsed.Errors);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct BudgetCase {
    const char* name;
    std::string options;
};

class ByteBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(ByteBudget, MetByPackingThenByFewerColoursAndLossElseRefused) {
    const std::string options = GetParam().options;
    const JobResult packed = RunJob(options + " pack='true'");
    const std::size_t size = packed.Gif.size();

    // Room for the packed image: it is the packed image.
    const JobResult roomy = RunJob(options + " maxb='" + std::to_string(size) + "'");
    EXPECT_EQ(roomy.Gif, packed.Gif);
    EXPECT_TRUE(roomy.Warnings.empty());

    // A fifth less: fewer colours first, and what was given up is told.
    const std::size_t tight = size * 4 / 5;
    const JobResult fitted = RunJob(options + " maxb='" + std::to_string(tight) + "'");
    EXPECT_LE(fitted.Gif.size(), tight);
    ASSERT_FALSE(fitted.Warnings.empty());
    EXPECT_TRUE(StartsWith(fitted.Warnings[0], engmsg::BudgetColours)) << fitted.Warnings[0];
    for (const std::string& w : fitted.Warnings)
        EXPECT_TRUE(StartsWith(w, engmsg::BudgetColours) || StartsWith(w, engmsg::BudgetLoss)) << w;
    const test::GiflibGif gif = test::DecodeWithGiflib(fitted.Gif);
    EXPECT_GE(gif.frames.size(), 1u);

    // Less than a GIF of this size can ever take: refused, naming the smallest it became.
    try {
        RunJob(options + " maxb='40'");
        ADD_FAILURE() << "a budget of 40 bytes was met";
    } catch (const ByteBudgetUnmet& error) {
        const std::string message = error.what();
        ASSERT_TRUE(StartsWith(message, engmsg::BudgetUnreachable)) << message;
        const std::size_t smallest = std::stoul(message.substr(std::string(engmsg::BudgetUnreachable).size()));
        EXPECT_GT(smallest, 40u);
        EXPECT_LT(smallest, tight);
        EXPECT_NE(message.find(" bytes, the limit 40"), std::string::npos) << message;
    }
}

TEST(ByteBudgetErrors, TheErrorImageIsMadeAsAlways) {
    const JobResult plain = RunJob("colr='nocolour' text='x'");
    const JobResult budgeted = RunJob("colr='nocolour' text='x' pack='true' loss='50' maxb='40'");
    ASSERT_TRUE(budgeted.Errors.Any);
    EXPECT_EQ(budgeted.Gif, plain.Gif);
    EXPECT_TRUE(budgeted.Warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Job, ByteBudget,
                         testing::Values(BudgetCase{"still", "colr='red' back='white' size='20' text='Hello there'"},
                                         BudgetCase{"typed", "colr='navy' back='$F0F0E0' size='16' text='Typed' anim='type'"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
