#include "engine/TextOptionValues.h"

#include <gtest/gtest.h>

#include "engine/EngineMessages.h"
#include "engine/OptionParser.h"

namespace quillon {
namespace {

struct LayoutCase {
    const char* options;
    TextLayoutSettings layout;
    std::string message;  // empty: no error
};

class LayoutKeys : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutKeys, SetTheLayoutOrRecordTheError) {
    const LayoutCase& c = GetParam();
    const ParsedOptions parsed = ParseOptions(std::string(c.options) + " text='Hi' ");
    EXPECT_EQ(parsed.Errors.Message, c.message);
    EXPECT_EQ(parsed.Request.Layout, c.layout);
}

TextLayoutSettings Layout(std::int32_t wrap, std::int32_t w, std::int32_t h, double spacing, bool sizeGiven = false) {
    return TextLayoutSettings{wrap, w, h, spacing, sizeGiven};
}

const std::string BadWrap = engmsg::BadWrap, BadFit = engmsg::BadFitBox, BadSpacing = engmsg::BadLineSpacing;

INSTANTIATE_TEST_SUITE_P(
    Values, LayoutKeys,
    testing::Values(LayoutCase{"wrap='200'", Layout(200, 0, 0, 1.0), ""}, LayoutCase{"wrap='65535'", Layout(65535, 0, 0, 1.0), ""},
                    LayoutCase{"wrap='0'", Layout(0, 0, 0, 1.0), BadWrap + "0"},
                    LayoutCase{"wrap='65536'", Layout(0, 0, 0, 1.0), BadWrap + "65536"},
                    LayoutCase{"wrap='-5'", Layout(0, 0, 0, 1.0), BadWrap + "-5"},
                    LayoutCase{"wrap=' 5'", Layout(0, 0, 0, 1.0), BadWrap + " 5"},
                    LayoutCase{"wrap=''", Layout(0, 0, 0, 1.0), BadWrap},
                    LayoutCase{"fitb='320x50'", Layout(0, 320, 50, 1.0), ""},
                    LayoutCase{"size='30' fitb='1x65535'", Layout(0, 1, 65535, 1.0, true), ""},
                    LayoutCase{"fitb='320X50'", Layout(0, 0, 0, 1.0), BadFit + "320X50"},
                    LayoutCase{"fitb='320x'", Layout(0, 0, 0, 1.0), BadFit + "320x"},
                    LayoutCase{"fitb='x50'", Layout(0, 0, 0, 1.0), BadFit + "x50"},
                    LayoutCase{"fitb='320x50x2'", Layout(0, 0, 0, 1.0), BadFit + "320x50x2"},
                    LayoutCase{"fitb='0x50'", Layout(0, 0, 0, 1.0), BadFit + "0x50"},
                    LayoutCase{"fitb='320x50' fitb='bad'", Layout(0, 0, 0, 1.0), BadFit + "bad"},
                    LayoutCase{"lnsp='1.5'", Layout(0, 0, 0, 1.5), ""}, LayoutCase{"lnsp='.8'", Layout(0, 0, 0, 0.8), ""},
                    LayoutCase{"lnsp='10'", Layout(0, 0, 0, 10.0), ""}, LayoutCase{"lnsp='2.'", Layout(0, 0, 0, 2.0), ""},
                    LayoutCase{"lnsp='0'", Layout(0, 0, 0, 1.0), BadSpacing + "0"},
                    LayoutCase{"lnsp='10.5'", Layout(0, 0, 0, 1.0), BadSpacing + "10.5"},
                    LayoutCase{"lnsp='1,5'", Layout(0, 0, 0, 1.0), BadSpacing + "1,5"},
                    LayoutCase{"lnsp='1.2.3'", Layout(0, 0, 0, 1.0), BadSpacing + "1.2.3"},
                    LayoutCase{"lnsp='.'", Layout(0, 0, 0, 1.0), BadSpacing + "."},
                    LayoutCase{"lnsp='1e1'", Layout(0, 0, 0, 1.0), BadSpacing + "1e1"}));

}  // namespace
}  // namespace quillon
