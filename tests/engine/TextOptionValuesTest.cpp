/*
 * Checks how ParseOptions turns the wrapping, fit box, line spacing, outline, shadow and edge
 * options into the request's layout and decoration. Two tables of cases drive two parameterised
 * tests: a row's option string is parsed, then the recorded error message and the resulting
 * settings are compared with the row. Bad values are expected as a message in the parse result,
 * not as an exception, and the settings are compared in those rows too. Small helper functions
 * build the expected settings so that a row spells out only what matters to it.
 */
#include "engine/TextOptionValues.h"

#include <gtest/gtest.h>

#include "engine/EngineMessages.h"
#include "engine/OptionParser.h"

namespace quillon {
namespace {

struct LayoutCase {
    // Holds only the options under test; the test body appends a text option to each row.
    const char* options;
    // Compared on error rows as well, so it must state what a refused value leaves behind.
    TextLayoutSettings layout;
    std::string message;  // empty: no error
};

class LayoutKeys : public testing::TestWithParam<LayoutCase> {};

// Both checks are non-fatal, so a row with a wrong message still reports a wrong layout. The space
// before the appended text option keeps it apart from the row's last option.
TEST_P(LayoutKeys, SetTheLayoutOrRecordTheError) {
    const LayoutCase& c = GetParam();
    const ParsedOptions parsed = ParseOptions(std::string(c.options) + " text='Hi' ");
    EXPECT_EQ(parsed.Errors.Message, c.message);
    EXPECT_EQ(parsed.Request.Layout, c.layout);
}

// The braces fill the members by position, so reordering them in TextLayoutSettings could silently
// swap the values here. A spacing of 1.0 is what rows without a valid lnsp expect.
TextLayoutSettings Layout(std::int32_t wrap, std::int32_t w, std::int32_t h, double spacing, bool sizeGiven = false) {
    return TextLayoutSettings{wrap, w, h, spacing, sizeGiven};
}

// As std::string objects these can be joined with a literal by +, which gives the prefix followed
// by the rejected value exactly as typed: wrap=' 5' expects its leading space in the message.
const std::string BadWrap = engmsg::BadWrap, BadFit = engmsg::BadFitBox, BadSpacing = engmsg::BadLineSpacing;

// The rows sit on the edges of the ranges: wrap takes 65535 but neither 0 nor 65536, and lnsp
// takes 10 but neither 0 nor 10.5. A bad value also undoes an earlier good one: fitb='320x50'
// followed by fitb='bad' ends with a 0 by 0 box, not 320 by 50. The size row expects sizeGiven to
// be true beside the box.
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

struct DecorationCase {
    const char* options;
    TextDecoration decoration;
    std::string message;  // empty: no error
};

// A fixture type of its own keeps the decoration rows bound to the decoration test, since the
// suite name ties a table to its TEST_P.
class DecorationKeys : public testing::TestWithParam<DecorationCase> {};

TEST_P(DecorationKeys, SetTheDecorationOrRecordTheError) {
    const DecorationCase& c = GetParam();
    const ParsedOptions parsed = ParseOptions(std::string(c.options) + " text='Hi' ");
    EXPECT_EQ(parsed.Errors.Message, c.message);
    EXPECT_EQ(parsed.Request.Decoration, c.decoration);
}

// Relies on the width and the colour being the first two members of TextDecoration; the remaining
// ones keep their defaults.
TextDecoration Outline(int width, std::uint32_t colour = 0) { return TextDecoration{width, colour}; }
// Takes the on flag apart from the offsets because shdw='0,0' must switch the shadow on although
// both offsets are zero.
TextDecoration Shadow(bool on, int dx, int dy, std::uint32_t colour = 0) {
    TextDecoration d;
    d.Shadow = on;
    d.ShadowX = dx;
    d.ShadowY = dy;
    d.ShadowColour = colour;
    return d;
}
TextDecoration Edges(EdgeMode mode, std::uint32_t matte = 0) {
    TextDecoration d;
    d.Edges = mode;
    d.MatteColour = matte;
    return d;
}

const std::string BadOutline = engmsg::BadOutline, BadShadow = engmsg::BadShadow;

// Expected colours carry red in the lowest byte, so '$102030' becomes 0x302010 and '$FF8000'
// becomes 0x0080FF. Shadow offsets may be negative, with -100 and 100 accepted and 101 refused; a
// bad second shdw clears the shadow set by the first. The word none is matched by case: 'none'
// gives hard edges, while 'None' is taken for a colour and refused.
INSTANTIATE_TEST_SUITE_P(
    Values, DecorationKeys,
    testing::Values(DecorationCase{"outl='3' ocol='red'", Outline(3, 0x0000FF), ""},
                    DecorationCase{"outl='100' ocol='$102030'", Outline(100, 0x302010), ""},
                    DecorationCase{"outl='0'", Outline(0), ""}, DecorationCase{"outl='101'", Outline(0), BadOutline + "101"},
                    DecorationCase{"outl='-1'", Outline(0), BadOutline + "-1"},
                    DecorationCase{"outl='2px'", Outline(0), BadOutline + "2px"},
                    DecorationCase{"ocol='pink'", Outline(0), engmsg::BadColour},
                    DecorationCase{"shdw='3,4' scol='navy'", Shadow(true, 3, 4, 0x800000), ""},
                    DecorationCase{"shdw='-100,100'", Shadow(true, -100, 100), ""},
                    DecorationCase{"shdw='0,0'", Shadow(true, 0, 0), ""},
                    DecorationCase{"shdw='3'", Shadow(false, 0, 0), BadShadow + "3"},
                    DecorationCase{"shdw='3,'", Shadow(false, 0, 0), BadShadow + "3,"},
                    DecorationCase{"shdw='3,4,5'", Shadow(false, 0, 0), BadShadow + "3,4,5"},
                    DecorationCase{"shdw='101,0'", Shadow(false, 0, 0), BadShadow + "101,0"},
                    DecorationCase{"shdw='3,4' shdw='x'", Shadow(false, 0, 0), BadShadow + "x"},
                    DecorationCase{"mtte='black'", Edges(EdgeMode::Matte, 0), ""},
                    DecorationCase{"mtte='$FF8000'", Edges(EdgeMode::Matte, 0x0080FF), ""},
                    DecorationCase{"mtte='none'", Edges(EdgeMode::Hard), ""},
                    DecorationCase{"mtte='None'", Edges(EdgeMode::Matte, 0), engmsg::BadColour}));

}  // namespace
}  // namespace quillon
