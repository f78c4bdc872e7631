/*
 * Runs LimitCombiningMarks over a table of texts and compares both of its results, the shortened
 * text and the list of dropped marks, with values worked out beforehand.
 */
#include "platform/text/CombiningMarkLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace quillon {
namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string Acute = "\xCC\x81";            // U+0301, non-spacing, class 230
const std::string Visarga = "\xE0\xA4\x83";      // U+0903, a spacing mark of class 0
const std::string Circle = "\xE2\x83\x9D";       // U+20DD, an enclosing mark
const std::string Joiner = "\xE2\x80\x8D";       // U+200D, no mark
const std::string Devanagari = "\xE0\xA4\x95";   // U+0915, a letter

struct Case {
    const char* name;
    std::string text;
    std::string kept;
    // One entry for each run that was cut: the position of the first dropped mark, then how many
    // were dropped from there on.
    std::vector<DroppedMarks> dropped;
};

// Positions count characters from 1: "a" is 1, its first mark 2, its 31st mark 32.
TEST(CombiningMarkLimit, KeepsThirtyMarksOfEachRun) {
    // In "two runs" the b is character 34 and its 31st mark character 65, so positions refer to
    // the text before anything is dropped. In the mixed case the 31st mark is the last Circle, so
    // that one and both Acutes go, three in all.
    const Case cases[] = {
        {"thirty marks", "a" + Repeat(Acute, 30) + "b", "a" + Repeat(Acute, 30) + "b", {}},
        {"thirty-one marks", "a" + Repeat(Acute, 31), "a" + Repeat(Acute, 30), {{32, 1}}},
        {"a hundred thousand", "a" + Repeat(Acute, 100000), "a" + Repeat(Acute, 30), {{32, 99970}}},
        {"two runs", "a" + Repeat(Acute, 32) + "b" + Repeat(Acute, 40), "a" + Repeat(Acute, 30) + "b" + Repeat(Acute, 30),
         {{32, 2}, {65, 10}}},
        {"marks of every category count together", Devanagari + Repeat(Visarga, 20) + Repeat(Circle, 11) + Repeat(Acute, 2),
         Devanagari + Repeat(Visarga, 20) + Repeat(Circle, 10), {{32, 3}}},
        {"a joiner ends the run", "a" + Repeat(Acute, 30) + Joiner + Repeat(Acute, 30),
         "a" + Repeat(Acute, 30) + Joiner + Repeat(Acute, 30), {}},
        {"marks with no base", Repeat(Acute, 31) + "x", Repeat(Acute, 30) + "x", {{31, 1}}},
        {"no marks", "plain text", "plain text", {}},
    };
    for (const Case& c : cases) {
        // The call shortens its argument in place, so it gets a copy of the constant case.
        std::string text = c.text;
        EXPECT_EQ(LimitCombiningMarks(text), c.dropped) << c.name;
        EXPECT_EQ(text, c.kept) << c.name;
        EXPECT_TRUE(IsValidUtf8(text)) << c.name;
    }
}

}  // namespace
}  // namespace quillon
