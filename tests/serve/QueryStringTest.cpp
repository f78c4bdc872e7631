#include "serve/QueryString.h"

#include <gtest/gtest.h>

#include "serve/Refusal.h"
#include "serve/ServeMessages.h"

namespace quillon {
namespace {

struct DecodeCase {
    const char* query;
    std::vector<QueryParameter> parameters;
    const char* canonical;
};

// Worked by hand: each %XX is the byte it names, "+" a blank; the canonical form spells every
// byte but the unreserved ones as upper-case %XX.
const DecodeCase DecodeCases[] = {
    {"text=Hello%20World&colr=red", {{"text", "Hello World"}, {"colr", "red"}}, "text=Hello%20World&colr=red"},
    {"text=Hello+World", {{"text", "Hello World"}}, "text=Hello%20World"},
    {"text=a%2Bb", {{"text", "a+b"}}, "text=a%2Bb"},
    {"text=%e2%82%ac%7e", {{"text", "\xE2\x82\xAC~"}}, "text=%E2%82%AC~"},
    {"text=one%0D%0Atwo%09", {{"text", "one\r\ntwo\t"}}, "text=one%0D%0Atwo%09"},
    {"a&&b=1&", {{"a", ""}, {"b", "1"}}, "a=&b=1"},
    {"back=%24FF0000&text=it%27s", {{"back", "$FF0000"}, {"text", "it's"}}, "back=%24FF0000&text=it%27s"},
    {"k=v=w", {{"k", "v=w"}}, "k=v%3Dw"},
    {"", {}, ""},
};

class QueryDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(QueryDecodeTest, DecodesAndCanonicalises) {
    const DecodeCase& c = GetParam();
    const std::vector<QueryParameter> parameters = ParseQuery(c.query);
    EXPECT_EQ(parameters, c.parameters);
    EXPECT_EQ(CanonicalQuery(parameters), c.canonical);
    // The canonical form reads back as the same parameters.
    EXPECT_EQ(ParseQuery(CanonicalQuery(parameters)), c.parameters);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryDecodeTest, testing::ValuesIn(DecodeCases));

struct RefusedCase {
    const char* query;
    const char* reason;
};

const RefusedCase RefusedCases[] = {
    {"text=50%", servemsg::BadPercentEncoding},
    {"text=%4", servemsg::BadPercentEncoding},
    {"text=%G1", servemsg::BadPercentEncoding},
    {"text=%4G", servemsg::BadPercentEncoding},
    {"text=%%41", servemsg::BadPercentEncoding},
    {"text=%C3%28", servemsg::BadUtf8},        // a lead byte without its continuation
    {"text=%ED%A0%80", servemsg::BadUtf8},     // a surrogate
    {"text=%C0%AF", servemsg::BadUtf8},        // an overlong "/"
    {"text=%F4%90%80%80", servemsg::BadUtf8},  // above U+10FFFF
    {"text=\xFF", servemsg::BadUtf8},          // a raw byte that is no UTF-8
    {"text=a%00b", servemsg::ControlCharacter},
    {"text=%1B[31m", servemsg::ControlCharacter},
    {"te%0Axt=a", servemsg::ControlCharacter},  // line breaks only in values
    {"text=%7F", servemsg::ControlCharacter},
};

class QueryRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(QueryRefusedTest, IsRefusedWith400) {
    try {
        ParseQuery(GetParam().query);
        FAIL() << GetParam().query << " was accepted";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.Status(), 400);
        EXPECT_STREQ(refusal.what(), GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryRefusedTest, testing::ValuesIn(RefusedCases));

TEST(RequestTargetTest, CutsAtTheFirstQuestionMark) {
    EXPECT_EQ(SplitTarget("/gif?text=a?b").Path, "/gif");
    EXPECT_EQ(SplitTarget("/gif?text=a?b").Query, "text=a?b");
    EXPECT_EQ(SplitTarget("/healthz").Query, "");
}

}  // namespace
}  // namespace quillon
