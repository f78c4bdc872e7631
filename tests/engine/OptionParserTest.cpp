/*
 * Checks how an option string becomes a job request, both as a whole through ParseOptions and in
 * its steps: cutting off a token, taking out the text value, applying a key and splitting lines.
 * Most mistakes in the options are recorded, with a later one replacing an earlier one, and
 * parsing goes on. A bad integer or an unreadable file instead leaves the parser as an exception.
 * Options are applied in order on top of the caller's settings.
 */
#include "engine/OptionParser.h"
#include "platform/core/CoreMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineMessages.h"
#include "platform/core/Errors.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

// Leaves the settings at their defaults, so what a test finds in the request comes from its
// options or from those defaults.
ParsedOptions Parse(const std::string& options) { return ParseOptions(options); }

// One option string with the error that must remain at the end and the text that must have been
// found. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct ParseCase {
    const char* name;
    const char* options;
    std::string message;  // empty: no error recorded
    const char* textValue;
};

class ParseOptionsCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptionsCases, RecordTheLastErrorAndKeepTheText) {
    const ParseCase& c = GetParam();
    const ParsedOptions parsed = Parse(c.options);
    // The flag and the message must agree: an empty expected message also demands that no error
    // was recorded.
    EXPECT_EQ(parsed.Errors.Any, !c.message.empty());
    EXPECT_EQ(parsed.Errors.Message, c.message);
    EXPECT_EQ(parsed.TextValue, c.textValue);
}

// The order of recording explains several rows. For colr='red without its closing apostrophe, the
// token is still applied after the apostrophe error, so the colour error replaces it; a font name
// is accepted as it is, so there the apostrophe error stays. A missing text is recorded last of
// all, which is why "ab" ends with NoText.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParseOptionsCases,
    testing::Values(
        ParseCase{"trailing_blank_ends_quietly", "colr='red' back='white' text='Hi' ", "", "Hi"},
        ParseCase{"tokens_without_blanks", "colr='red'back='white'text='Hi'", "", "Hi"},
        ParseCase{"blanks_inside_text_kept", "text='Hello    world' ", "", "Hello    world"},
        // The second blank becomes part of " text='Hi'": an unknown command, then the unknown key
        // " tex", and last, since no text was found, the missing text.
        ParseCase{"two_blanks_between_tokens", "colr='red'  text='Hi'", engmsg::NoText, ""},
        ParseCase{"two_blanks_then_text_with_trailing_blank", "colr='red'  text='Hi' ", engmsg::NoText, ""},
        ParseCase{"short_rest", "text='Hi' xy", engmsg::CantParse, "Hi"},
        ParseCase{"short_string", "ab", engmsg::NoText, ""},
        ParseCase{"missing_apostrophe_token_still_applied", "text='Hi' colr='red", engmsg::BadColour, "Hi"},
        ParseCase{"missing_apostrophe", "text='Hi' font='Arial", engmsg::CheckApostrophes, "Hi"},
        ParseCase{"no_apostrophe_at_all", "text='Hi' boldtrue", std::string(engmsg::UnknownCommand) + "boldtrue", "Hi"},
        ParseCase{"empty_text_token_wins", "text='Hello world' text=''", engmsg::NoText, ""},
        ParseCase{"later_text_wins", "text='one' text='two'", "", "two"},
        ParseCase{"keys_are_case_sensitive", "text='Hi' SIZE='12'", std::string(engmsg::UnknownParameter) + "SIZE", "Hi"},
        ParseCase{"unknown_key", "text='Hi' xxxx='1'", std::string(engmsg::UnknownParameter) + "xxxx", "Hi"},
        ParseCase{"later_error_wins", "text='Hi' SIZE='1' colr='pink'", engmsg::BadColour, "Hi"},
        ParseCase{"text_value_is_not_an_error", "text='Hi'", "", "Hi"},
        ParseCase{"nothing", "", engmsg::NoText, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyOption, MissingEqualsSignIsAnUnknownCommandButStillApplied) {
    JobRequest request;
    OptionErrors errors;
    // The first four characters are the key, the fifth should be the equals sign, and the value
    // lies between the apostrophes. Here the fifth is X, which records the error, yet key and
    // value are still found at their places and 24 is applied.
    ApplyOption("sizeX'24'", request, errors);
    EXPECT_EQ(errors.Message, std::string(engmsg::UnknownCommand) + "sizeX'24'");
    EXPECT_EQ(request.TextFont.Size, 24);
}

TEST(ApplyOption, LeadingBlankTokenRecordsUnknownCommandThenUnknownParameter) {
    JobRequest request;
    OptionErrors errors;
    ApplyOption(" text='Hi'", request, errors);
    // The blank shifts everything by one, so the key is " tex". The fifth character is then a t
    // instead of the equals sign, but that error is replaced by the one for the unknown key.
    EXPECT_EQ(errors.Message, std::string(engmsg::UnknownParameter) + " tex");
    OptionErrors shortErrors;
    ApplyOption(" siz", request, shortErrors);  // known-looking but shorter than five characters
    EXPECT_EQ(shortErrors.Message, std::string(engmsg::UnknownParameter) + " siz");
}

TEST(NextToken, CutsAtTheSecondApostrophe) {
    std::string rest = "font='Times New Roman'size='9' ";
    std::string token;
    OptionErrors errors;
    // Each call takes its token off the front of rest, so the calls build on each other. No blank
    // is needed between tokens, since the second apostrophe ends the first.
    NextToken(rest, token, errors);
    EXPECT_EQ(token, "font='Times New Roman'");
    NextToken(rest, token, errors);
    EXPECT_EQ(token, "size='9'");
    EXPECT_EQ(rest, " ");
    // A single blank left at the end gives an empty token and an empty rest without an error. This
    // lets options end in a blank.
    NextToken(rest, token, errors);
    EXPECT_EQ(token, "");
    EXPECT_EQ(rest, "");
    EXPECT_FALSE(errors.Any);
}

TEST(NextToken, AnApostropheInAValueBreaksTheToken) {
    std::string rest = "font='O'Neil Sans' ";
    std::string token;
    OptionErrors errors;
    NextToken(rest, token, errors);
    // Apostrophes cannot be escaped: the one in the name counts as the closing one, and the
    // remainder stays in rest to be read as the next token.
    EXPECT_EQ(token, "font='O'");
    EXPECT_EQ(rest, "Neil Sans' ");
}

TEST(TakeTextValue, OnlyForTextTokens) {
    std::string token = "text='Hi'";
    // On success the token is replaced by its bare value.
    EXPECT_TRUE(TakeTextValue(token));
    EXPECT_EQ(token, "Hi");
    token = "text=''";
    // The result tells that the token was a text token, not that it holds text, so an empty value
    // also gives true.
    EXPECT_TRUE(TakeTextValue(token));
    EXPECT_EQ(token, "");
    token = "texT='Hi'";
    EXPECT_FALSE(TakeTextValue(token));
}

TEST(ParseOptions, AppliesEveryKey) {
    const ParsedOptions parsed = Parse("size='20' outp='/tmp/a.gif' font='Liberation Sans' colr='navy' back='$102030' tran='true' bord='-3' "
          "bimg='pic.bmp' butn='true' prsd='true' bbrd='$10' just='center' bold='true' undr='true' ital='true' "
          "text='Hi' ");
    EXPECT_FALSE(parsed.Errors.Any) << parsed.Errors.Message;
    const JobRequest& job = parsed.Request;
    EXPECT_EQ(job.TextFont.Size, 20);
    EXPECT_EQ(job.OutputName, "/tmp/a.gif");
    EXPECT_EQ(job.TextFont.Name, "Liberation Sans");
    // Colours are stored with red in the lowest byte. Navy, with blue 128, becomes 0x800000, and
    // $102030, written as red, green, blue, becomes 0x302010.
    EXPECT_EQ(job.TextFont.Color, 0x800000u);
    EXPECT_EQ(job.BackColour, 0x302010u);
    EXPECT_TRUE(job.Transparent);
    // A negative border is taken over as it is, without an error.
    EXPECT_EQ(job.BorderWidth, -3);
    EXPECT_EQ(job.BackgroundImageName, "pic.bmp");
    EXPECT_TRUE(job.ButtonEffect);
    EXPECT_TRUE(job.PressedLook);
    // Integers may be written in hex with a dollar sign, so $10 is 16.
    EXPECT_EQ(job.BevelWidth, 16);
    EXPECT_EQ(job.Justification, JustifyCentre);
    EXPECT_EQ(job.TextFont.Style, (FontStyle{true, true, true}));
}

TEST(ParseOptions, OptionsOverrideTheCallersSettings) {
    // The settings hold, in order, the picture, the button effect, the pressed look, the bevel
    // width and the justification. Only butn and tran are named in the options, so the other
    // values must come through unchanged.
    const JobRequest job =
        ParseOptions("butn='false' tran='false' text='x'", JobSettings{"given.bmp", true, true, 4, JustifyRight, {}, {}})
            .Request;
    EXPECT_FALSE(job.ButtonEffect);
    EXPECT_TRUE(job.PressedLook);
    EXPECT_EQ(job.BevelWidth, 4);
    EXPECT_EQ(job.BackgroundImageName, "given.bmp");
    EXPECT_EQ(job.Justification, JustifyRight);
    EXPECT_FALSE(job.Transparent);
}

TEST(ParseOptions, StyleKeysOnlyAdd) {
    // A style key can switch its style on but not off, so bold survives the later false. Neither
    // True nor yes is the exact word true, so italic and underline stay off.
    const JobRequest job = Parse("bold='true' bold='false' ital='True' undr='yes' text='Hi'").Request;
    EXPECT_EQ(job.TextFont.Style, (FontStyle{true, false, false}));
}

TEST(ParseOptions, BooleansAreExactlyTrue) {
    // Unlike the style keys, butn assigns its result each time: TRUE counts as false and undoes
    // the true before it.
    EXPECT_FALSE(Parse("butn='true' butn='TRUE' text='Hi'").Request.ButtonEffect);
}

TEST(ParseOptions, Justification) {
    // Only the exact words right and center have an effect; any other value here, including an
    // empty one or a different spelling, ends at left.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"right", JustifyRight}, {"center", JustifyCentre}, {"left", JustifyLeft},
        {"", JustifyLeft},       {"Right", JustifyLeft},    {"centre", JustifyLeft},
    };
    for (const auto& [value, code] : cases) {
        EXPECT_EQ(Parse(std::string("just='") + value + "' text='Hi'").Request.Justification, code) << value;
    }
}

// The codes of the colour reduction, written out here rather than taken from the name table.
TEST(ParseOptions, MethodKeyNamesEveryReduction) {
    struct Case {
        const char* value;
        std::uint8_t code;
        bool error;
    };
    const Case cases[] = {
        {"none", 0, false},       {"Windows20", 1, false}, {"Windows256", 2, false}, {"WindowsGray", 3, false},
        {"Monochrome", 4, false}, {"GrayScale", 5, false}, {"Netscape", 6, false},   {"Quantize", 7, false},
        {"QuantizeWindows", 8, false},
        // Names are exact, as the other keywords are; a wrong one keeps the method before it.
        {"monochrome", 7, true},  {"", 7, true},           {"None", 7, true},        {"4", 7, true},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = Parse(std::string("meth='") + c.value + "' text='Hi'");
        // With no method set before, the request holds 7, which is therefore also the expected
        // code in the rows with a wrong name.
        EXPECT_EQ(parsed.Request.ReductionMethod, c.code) << c.value;
        EXPECT_EQ(parsed.Errors.Any, c.error) << c.value;
        EXPECT_EQ(parsed.Errors.Message, c.error ? std::string(engmsg::BadMethod) + c.value : "") << c.value;
    }
    // Starting from 6 shows that a wrong name keeps the method set before it and does not fall
    // back to the default 7.
    EXPECT_EQ(Parse("meth='Netscape' meth='Bogus' text='Hi'").Request.ReductionMethod, 6);
}

TEST(ParseOptions, BadIntegerAbortsWithTheConversionError) {
    // A number that cannot be read is not recorded in Errors as a bad colour is; it ends the
    // parse, so no request comes back, although a valid text follows.
    try {
        ParseOptions("bord='ten' text='Hi'");
        FAIL() << "no error";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.what(), platmsg::NotAnInteger("ten"));
    }
}

class FileOption : public testing::Test {
protected:
    std::string Write(const char* name, const std::string& content) {
        const auto path = dir_ / name;
        // Binary mode keeps the line ends exactly as the test wrote them, with no translation by
        // the platform.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The folder is created while the member is initialised, so Write can be used from a test's
    // first line without a SetUp.
    std::filesystem::path dir_ = [] {
        auto dir = test::ProcessTempDir("quillon_fileoption_test");
        std::filesystem::create_directories(dir);
        return dir;
    }();
};

TEST_F(FileOption, LaterFileReplacesEarlierOne) {
    const std::string first = Write("first.txt", "a\nb\nc\n");
    const std::string second = Write("second.txt", "x\r\ny");
    const ParsedOptions parsed = Parse("file='" + first + "' file='" + second + "' ");
    EXPECT_FALSE(parsed.Errors.Any) << parsed.Errors.Message;
    // Nothing of the first file's three lines may remain. The second file also shows that a CR LF
    // pair ends a line and that a last line without a line end is kept.
    EXPECT_EQ(parsed.Request.TextLines, (StringList{"x", "y"}));
}

TEST_F(FileOption, FileLinesStandAndTextValueStaysInOptionText) {
    const std::string lines = Write("lines.txt", "from file\n");
    const ParsedOptions parsed = Parse("file='" + lines + "' text='Hi'");
    EXPECT_FALSE(parsed.Errors.Any);
    // The file's lines win over the text option, whose value is still reported in TextValue.
    EXPECT_EQ(parsed.Request.TextLines, (StringList{"from file"}));
    EXPECT_EQ(parsed.TextValue, "Hi");
}

TEST_F(FileOption, EmptyFileAndNoTextIsTheNoTextError) {
    // An empty file gives no lines, so it does not stand in for a missing text.
    EXPECT_EQ(Parse("file='" + Write("empty.txt", "") + "'").Errors.Message, engmsg::NoText);
}

TEST_F(FileOption, UnreadableFileAbortsTheParse) {
    // The valid text after the file does not help: the exception ends the parse, and no usage
    // message is recorded for it.
    EXPECT_THROW(Parse("file='" + (dir_ / "missing.txt").string() + "' text='Hi'"), FileOpenError);
}

TEST(SplitLines, CutsOnlyAtCrLfPairs) {
    // A pair at the end closes its line without opening an empty one, so "one\r\n" is one line and
    // "\r\n" alone is one empty line. A lone CR or LF stays inside the line, unlike in a file read
    // by the file option, where a single LF ends a line.
    const std::pair<const char*, StringList> cases[] = {
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\n", {"one"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"a\rb\nc", {"a\rb\nc"}},
        {"\r\n", {""}},
    };
    for (const auto& [text, lines] : cases) {
        StringList split;
        SplitLines(text, split);
        EXPECT_EQ(split, lines) << text;
    }
}

}  // namespace
}  // namespace quillon
