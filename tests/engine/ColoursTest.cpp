/*
 * Checks the conversion between colour texts and packed numbers, and the integer arithmetic that
 * darkens, lightens and adds colours. A packed colour holds red in its lowest byte and blue in its
 * highest, so the text code $12aB9c is the number 0x9CAB12. Two tables of cases feed parameterised
 * tests, one for parsing with its error messages and one for arithmetic, while plain tests cover
 * writing codes, reading hexadecimal and the rounding division.
 */
#include "engine/Colours.h"

#include <gtest/gtest.h>

#include "engine/EngineMessages.h"
#include "platform/core/Errors.h"

namespace quillon {
namespace {

struct ColourCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    const char* text;
    // 0 for a refused text, which is also the number for black; only the error flag tells the two
    // apart.
    ColourValue value;
    std::string message;  // empty: no error recorded
};

// A text starting with $ is quoted back in its error, while other unknown texts get the bare
// BadColour message.
std::string HexError(const std::string& colour) { return std::string(engmsg::BadHexCode) + " - " + colour; }

class ColourFromTextCases : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourFromTextCases, GiveValueAndMessage) {
    const ColourCase& c = GetParam();
    // Fresh for each case, so an error recorded by one text can't show up in the next.
    OptionErrors errors;
    EXPECT_EQ(ColourFromText(c.text, errors), c.value);
    EXPECT_EQ(errors.Any, !c.message.empty());
    if (!c.message.empty()) {
        EXPECT_EQ(errors.Message, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColourFromTextCases,
    testing::Values(ColourCase{"code_red_first", "$FF0000", 0x0000FF, ""},
                    ColourCase{"code_lower_case", "$ff0000", 0x0000FF, ""},
                    ColourCase{"code_mixed", "$12aB9c", 0x9CAB12, ""},
                    ColourCase{"name_red", "red", 0x0000FF, ""},
                    ColourCase{"name_navy", "navy", 0x800000, ""},
                    ColourCase{"name_dkgrey", "dkgrey", 0x808080, ""},
                    ColourCase{"name_ltgrey", "ltgrey", 0xC0C0C0, ""},
                    ColourCase{"name_olive", "olive", 0x008080, ""},
                    ColourCase{"short_code", "$FF00", 0, HexError("$FF00")},
                    ColourCase{"long_code", "$FF000000", 0, HexError("$FF000000")},
                    // A digit that is no hexadecimal digit is an error of the colour, as a wrong length is.
                    ColourCase{"letters_beyond_f", "$GGGGGG", 0, HexError("$GGGGGG")},
                    ColourCase{"blank_inside", "$00 000", 0, HexError("$00 000")},
                    ColourCase{"sign_inside", "$-10000", 0, HexError("$-10000")},
                    ColourCase{"hash_code", "#FF0000", 0, engmsg::BadColour},
                    ColourCase{"capitalised_name", "Red", 0, engmsg::BadColour},
                    ColourCase{"gray_spelling", "gray", 0, engmsg::BadColour},
                    ColourCase{"empty", "", 0, engmsg::BadColour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourToHex, WritesRedFirstInUpperCase) {
    EXPECT_EQ(ColourToHex(0x008000), "$008000");
    EXPECT_EQ(ColourToHex(0x0000FF), "$FF0000");
    OptionErrors errors;
    for (const char* code : {"$0a1B2c", "$FFFFFF", "$000000", "$7f8081"}) {
        std::string upper = code;
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ColourToHex(ColourFromText(code, errors)), upper);
    }
}

TEST(HexToDecimal, ReadsAnyLength) {
    EXPECT_EQ(HexToDecimal("ff"), "255");
    EXPECT_EQ(HexToDecimal("0"), "0");
    // 1 * 256 + 10 * 16 + 2 = 418.
    EXPECT_EQ(HexToDecimal("1A2"), "418");
}

struct ArithmeticCase {
    const char* name;
    // Already computed when the table is built, so the test body only compares two numbers.
    ColourValue result;
    ColourValue expected;
};

class ColourArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(ColourArithmetic, RoundsHalvesToEven) { EXPECT_EQ(GetParam().result, GetParam().expected); }

// Halves decide most of these: 51 at 50 percent is 25.5 and gives 26, 45 gives 22.5 and so 22, and
// 30 percent of 255 is 76.5 and so 76. Sums stop at 255 within their own channel: 200 + 76 gives
// 255, and 0x80 + 0x90 gives 0xFF with no carry into a neighbour.
INSTANTIATE_TEST_SUITE_P(
    Examples, ColourArithmetic,
    testing::Values(
        ArithmeticCase{"darken_51_by_half_rounds_up_to_26", DarkenColour(MakeColour(51, 0, 0), 50), MakeColour(26, 0, 0)},
        ArithmeticCase{"darken_45_by_half_rounds_down_to_22", DarkenColour(MakeColour(45, 0, 0), 50), MakeColour(22, 0, 0)},
        ArithmeticCase{"darken_white_by_half", DarkenColour(0xFFFFFF, 50), 0x808080},
        ArithmeticCase{"darken_0_percent_keeps", DarkenColour(0x123456, 0), 0x123456},
        ArithmeticCase{"darken_100_percent_black", DarkenColour(0x123456, 100), 0},
        ArithmeticCase{"darken_channels_apart", DarkenColour(MakeColour(51, 45, 128), 90), MakeColour(5, 4, 13)},
        ArithmeticCase{"lighten_30_adds_76", LightenColour(0, 30), 0x4C4C4C},
        ArithmeticCase{"lighten_50_adds_128", LightenColour(0, 50), 0x808080},
        ArithmeticCase{"lighten_70_adds_178", LightenColour(0, 70), 0xB2B2B2},
        ArithmeticCase{"lighten_light_grey_to_white", LightenColour(0xF0F0F0, 100), 0xFFFFFF},
        ArithmeticCase{"lighten_limits_each_channel", LightenColour(MakeColour(200, 10, 0), 30), MakeColour(255, 86, 76)},
        ArithmeticCase{"add_limits_to_255", AddColours(0x80FF10, 0x90FF10), 0xFFFF20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DivideRoundingHalfEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(DivideRoundingHalfEven(5, 2), 2);
    EXPECT_EQ(DivideRoundingHalfEven(7, 2), 4);
    // Negative ties go to the even neighbour too: -2.5 gives -2 and -3.5 gives -4, so neither
    // truncation nor rounding down would pass both.
    EXPECT_EQ(DivideRoundingHalfEven(-5, 2), -2);
    EXPECT_EQ(DivideRoundingHalfEven(-7, 2), -4);
    EXPECT_EQ(DivideRoundingHalfEven(1250, 100), 12);
    EXPECT_EQ(DivideRoundingHalfEven(3750, 100), 38);
    // No tie here: -0.33 goes to the nearest whole number, where rounding down would give -1.
    EXPECT_EQ(DivideRoundingHalfEven(-1, 3), 0);
}

}  // namespace
}  // namespace quillon
