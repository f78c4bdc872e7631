/*
 * Checks TextToInteger against two tables: texts it must turn into a given 32-bit value, and texts
 * it must refuse with a ConvertError. Each entry runs as a test of its own. Together the tables
 * fix the syntax: blanks may lead but not trail, a sign may stand directly before decimal digits,
 * and $ starts hexadecimal digits, without a sign.
 */
#include "platform/core/IntegerText.h"
#include "platform/core/CoreMessages.h"

#include <gtest/gtest.h>

#include "platform/core/Errors.h"

namespace quillon {
namespace {

struct IntegerCase {
    const char* name;
    const char* text;
    std::int32_t value;
};

class IntegerTextAccepts : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextAccepts, ReadsTheValue) { EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value); }

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The smallest value is written as a subtraction because 2147483648 does not fit an
// int literal.
INSTANTIATE_TEST_SUITE_P(Syntax, IntegerTextAccepts,
                         testing::Values(IntegerCase{"plain", "40", 40}, IntegerCase{"leading_blanks", "   7", 7},
                                         IntegerCase{"plus", "+12", 12}, IntegerCase{"minus", "-3", -3},
                                         IntegerCase{"leading_zeros", "0010", 10},
                                         IntegerCase{"largest", "2147483647", 2147483647},
                                         IntegerCase{"smallest", "-2147483648", -2147483647 - 1},
                                         IntegerCase{"hex_lower", "$ff", 255},
                                         IntegerCase{"hex_largest", "$7FFFFFFF", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

class IntegerTextRefuses : public testing::TestWithParam<const char*> {};

TEST_P(IntegerTextRefuses, WithTheConversionError) {
    const std::string text = GetParam();
    try {
        TextToInteger(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.what(), platmsg::NotAnInteger(text));
        EXPECT_STREQ(error.Kind(), "EConvertError");
    }
}

// Hexadecimal has the same upper limit as decimal: $80000000 is refused, not wrapped round to
// -2147483648.
INSTANTIATE_TEST_SUITE_P(Syntax, IntegerTextRefuses,
                         testing::Values("", " ", "ten", "12 ", "1.5", "- 1", "+", "$", "-$1", "0x10",
                                         "2147483648", "-2147483649", "$80000000", "99999999999999999999"));

}  // namespace
}  // namespace quillon
