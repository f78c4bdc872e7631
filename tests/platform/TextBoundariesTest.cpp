#include "platform/text/TextBoundaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace quillon {
namespace {

const std::filesystem::path ConformanceFolder = "/usr/share/unicode/auxiliary";

// One line of a Unicode segmentation test file: the text and the byte offsets after its start
// where the file has a break ("÷"), the end included.
struct ConformanceCase {
    int lineNumber = 0;
    std::string source;  // the line as the file has it, for the failure message
    std::string text;
    std::vector<std::size_t> breaks;
};

std::vector<ConformanceCase> ReadConformanceFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<ConformanceCase> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        ConformanceCase c{number, line, {}, {}};
        std::string word;
        bool any = false;
        while (words >> word) {
            any = true;
            if (word == "\xC3\xB7") {  // ÷
                if (!c.text.empty()) c.breaks.push_back(c.text.size());
            } else if (word != "\xC3\x97") {  // ×
                AppendUtf8(c.text, static_cast<char32_t>(std::stoul(word, nullptr, 16)));
            }
        }
        if (any) cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<std::size_t> Offsets(const std::vector<LineBreak>& breaks) {
    std::vector<std::size_t> at;
    for (const LineBreak& b : breaks) at.push_back(b.At);
    return at;
}

// The lines of the line-break test file where ICU's root rules, which the program uses, break
// otherwise than the file's plain rules, each with the reason. Both are tailorings that UAX #14
// itself suggests, and neither changes where a line of words may break.
const std::map<int, std::string>& LineBreakDifferences() {
    static const std::string Sign =
        "a hyphen-minus at the start of the text (or after a blank) is a sign: ICU keeps it with what follows";
    static const std::string Number =
        "ICU reads numbers by the regular expression of LB25's tailoring, which keeps a separator with the "
        "digits after it (\",0\", \".2\")";
    static const std::map<int, std::string> differences{
        {2265, Sign},   {2267, Sign},   {2421, Sign},   {2423, Sign},   {2425, Sign},   {2427, Sign},
        {2429, Sign},   {2431, Sign},   {2873, Number}, {2875, Number}, {7477, Number}, {7576, Number},
        {7577, Number}, {7578, Number}, {7579, Number}, {7580, Number}, {7581, Number}, {7583, Number},
        {7584, Number}, {7585, Number}, {7586, Number}, {7587, Number},
    };
    return differences;
}

TEST(TextBoundariesTest, GraphemeClustersAgreeWithUnicodesConformanceFile) {
    const std::filesystem::path file = ConformanceFolder / "GraphemeBreakTest.txt";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is missing (Debian's unicode-data)";
    const std::vector<ConformanceCase> cases = ReadConformanceFile(file);
    ASSERT_GT(cases.size(), 600u);
    for (const ConformanceCase& c : cases) {
        EXPECT_EQ(GraphemeClusterEnds(c.text), c.breaks) << "line " << c.lineNumber << ": " << c.source;
    }
}

TEST(TextBoundariesTest, LineBreaksAgreeWithUnicodesConformanceFileSaveTheListedLines) {
    const std::filesystem::path file = ConformanceFolder / "LineBreakTest.txt";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is missing (Debian's unicode-data)";
    const std::vector<ConformanceCase> cases = ReadConformanceFile(file);
    ASSERT_GT(cases.size(), 7000u);
    std::set<int> differing;
    for (const ConformanceCase& c : cases) {
        if (Offsets(LineBreakOpportunities(c.text)) != c.breaks) differing.insert(c.lineNumber);
    }
    std::set<int> listed;
    for (const auto& [line, reason] : LineBreakDifferences()) listed.insert(line);
    std::vector<int> unexpected, agreeing;
    for (int line : differing)
        if (!listed.contains(line)) unexpected.push_back(line);
    for (int line : listed)
        if (!differing.contains(line)) agreeing.push_back(line);
    EXPECT_EQ(unexpected, std::vector<int>{}) << "lines that differ and are not listed";
    EXPECT_EQ(agreeing, std::vector<int>{}) << "listed lines that agree";
}

// Breaks inside runs that carry no blanks, by hand from a reader's reading: Thai words, and the
// places between Chinese and Japanese characters where a line may end (not before a closing
// mark or a small kana's iteration mark, not after an opening bracket).
TEST(TextBoundariesTest, LinesBreakBetweenThaiWordsAndBetweenIdeographs) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A",  // sawasdee khrap
         {"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", "\u0E04\u0E23\u0E31\u0E1A"}},
        {"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22",  // phasa thai
         {"\u0E20\u0E32\u0E29\u0E32", "\u0E44\u0E17\u0E22"}},
        {"\u4E2D\u6587\u5B57\u3002", {"\u4E2D", "\u6587", "\u5B57\u3002"}},
        {"\u300C\u65E5\u672C\u300D\u8A9E", {"\u300C\u65E5", "\u672C\u300D", "\u8A9E"}},
        {"Hello, world", {"Hello, ", "world"}},
        {"a\nb", {"a\n", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (const LineBreak& b : LineBreakOpportunities(text)) {
            pieces.push_back(text.substr(from, b.At - from));
            from = b.At;
        }
        EXPECT_EQ(pieces, c.pieces);
    }
    const std::vector<LineBreak> hard = LineBreakOpportunities("a\nb c");
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_TRUE(hard[0].Mandatory);
    EXPECT_FALSE(hard[1].Mandatory);
}

// A family emoji, a flag, a letter with two marks, a Hangul syllable of jamo and a Thai letter
// with SARA AM are one character each, as a reader counts them.
TEST(TextBoundariesTest, ClustersAreWhatAReaderCountsAsOneCharacter) {
    const std::vector<std::string> clusters = {
        "\U0001F469\u200D\U0001F469\u200D\U0001F467", "\U0001F1E9\U0001F1EA", "e\u0301\u0323",
        "\u1100\u1161\u11A8", "\u0E01\u0E33", "x"};
    std::string text;
    std::vector<std::size_t> ends;
    for (const std::string& c : clusters) ends.push_back((text += c).size());
    EXPECT_EQ(GraphemeClusterEnds(text), ends);
    EXPECT_EQ(GraphemeClusterEnds(""), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace quillon
