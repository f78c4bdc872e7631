// The command-line conventions of the program and its tools, run as a user runs them: in an empty
// folder of their own, where no request of this table may leave a file behind.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

enum class Stream { Out, Err };

struct Convention {
    const char* name;
    const char* program;  // under the build folder
    std::vector<std::string> arguments;
    int exitCode;
    Stream stream;        // where the answer goes; the other stream stays empty
    std::string start;    // how the answer starts
    std::string contains; // and something it says further on
};

void PrintTo(const Convention& convention, std::ostream* out) { *out << convention.name; }

std::string UnknownOptionAnswer(const std::string& option) {
    return std::string("quillon: ") + appmsg::UnknownOption + option + "\n" + appmsg::SeeHelp + "\n";
}

const Convention Conventions[] = {
    {"help", "quillon", {"--help"}, 0, Stream::Out, "Quillon v4.5 - ", "Exit status:"},
    {"h", "quillon", {"-h"}, 0, Stream::Out, "Quillon v4.5 - ", "$XDG_CONFIG_HOME/quillon/settings.json"},
    // The first option decides; option strings around it are not converted.
    {"help_after_an_option_string", "quillon", {"text=Hi", "--help"}, 0, Stream::Out, "Quillon v4.5 - ", "--batch FILE"},
    {"version", "quillon", {"--version"}, 0, Stream::Out, "Quillon v4.5\n", ""},
    {"V", "quillon", {"-V"}, 0, Stream::Out, "Quillon v4.5\n", ""},
    {"unknown_short_option", "quillon", {"-x"}, 2, Stream::Err, UnknownOptionAnswer("-x"), ""},
    {"unknown_long_option_first", "quillon", {"--verbose", "text=Hi"}, 2, Stream::Err, UnknownOptionAnswer("--verbose"), ""},
    {"lone_dash", "quillon", {"text=Hi", "-"}, 2, Stream::Err, UnknownOptionAnswer("-"), ""},
    {"first_option_decides", "quillon", {"-x", "--help"}, 2, Stream::Err, UnknownOptionAnswer("-x"), ""},
    {"help_with_a_value", "quillon", {"--help=all"}, 2, Stream::Err, UnknownOptionAnswer("--help=all"), ""},
    {"batch_not_first", "quillon", {"text=Hi", "--batch", "-"}, 2, Stream::Err, std::string("quillon: ") + appmsg::BatchNeedsOneFile, ""},
    // A platform error: one line in the program's form, with the error's kind, and no file.
    {"bad_number", "quillon", {"text=Hi", "bord=ten"}, 1, Stream::Err,
     "quillon: 'ten' is not a valid integer value (EConvertError)\n", ""},
    {"unreadable_file", "quillon", {"file=none.txt"}, 1, Stream::Err,
     "quillon: Cannot open file \"none.txt\". No such file or directory (EFOpenError)\n", ""},
    {"gifdump_help", "tools/gifdump", {"--help"}, 0, Stream::Out, "usage: gifdump FILE", "--png FILE OUT.png"},
    {"gifdump_without_arguments", "tools/gifdump", {}, 2, Stream::Err, "usage: gifdump FILE", ""},
    {"ppm2gif_help", "tools/ppm2gif", {"--help"}, 0, Stream::Out, "usage: ", "--method N"},
    {"ppm2gif_unknown_option", "tools/ppm2gif", {"--bogus"}, 2, Stream::Err, "usage: ", ""},
};

class CommandLineConventions : public testing::TestWithParam<Convention> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillon-conventions-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        scratch_ = dir_.string() + "-streams";
        fs::create_directory(scratch_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        fs::remove_all(scratch_);
    }
    fs::path dir_, scratch_;
};

TEST_P(CommandLineConventions, StreamExitCodeAndNoFile) {
    const Convention& c = GetParam();
    const test::ProgramRun run =
        test::RunProgram(test::BinaryDir() + "/" + c.program, c.arguments, scratch_, {"", {}, dir_});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string& answer = c.stream == Stream::Out ? run.out : run.err;
    const std::string& other = c.stream == Stream::Out ? run.err : run.out;
    EXPECT_EQ(answer.substr(0, c.start.size()), c.start) << answer;
    EXPECT_NE(answer.find(c.contains), std::string::npos) << answer;
    EXPECT_EQ(other, "");
    EXPECT_EQ(answer.find("Exception"), std::string::npos) << "reads like a crash report: " << answer;
    EXPECT_TRUE(fs::is_empty(dir_)) << "a file was written";
}

INSTANTIATE_TEST_SUITE_P(Requests, CommandLineConventions, testing::ValuesIn(Conventions),
                         [](const testing::TestParamInfo<Convention>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
