// Help and version written to a standard output that takes nothing (a full file system, as a
// full device would be): the program says so and fails, instead of claiming success. The full
// file system is a one-page tmpfs in a private mount namespace.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppMessages.h"
#include "tests/support/ChildReport.h"
#include "tests/support/Paths.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Fills a one-page file system and runs the program with its standard output appending to an
// empty file there; a child process owns the mount. "skip:WHY", or the exit code, a newline and
// what the program wrote on stderr.
std::string RunIntoFullFileSystem(const std::string& request, const fs::path& dir) {
    const fs::path full = dir / "full", scratch = dir / "scratch";
    fs::create_directories(full);
    fs::create_directories(scratch);
    return test::ReportFromChild([&]() -> std::string {
        if (std::string why = test::EnterPrivateMounts(); !why.empty()) return "skip:" + why;
        if (std::string why = test::MountTmpfs(full.string(), "size=4k"); !why.empty()) return "skip:" + why;
        const int filler = ::open((full / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
        ::close(::open((full / "output").c_str(), O_WRONLY | O_CREAT, 0644));
        const test::ProgramRun run =
            test::RunProgram(test::BinaryDir() + "/quillon", {request}, scratch, {.output = full / "output"});
        return std::to_string(run.exitCode) + "\n" + run.err;
    });
}

TEST(FullStandardOutput, HelpAndVersionFailWithTheReason) {
    const fs::path dir = test::ProcessTempDir("quillon-full-stdout");
    fs::remove_all(dir);
    const std::string expected = "1\nquillon: " + std::string(appmsg::CannotWriteOutput) +
                                 std::generic_category().message(ENOSPC) + "\n";
    for (const std::string request : {"--help", "--version", "-h", "-V"}) {
        const std::string seen = RunIntoFullFileSystem(request, dir / request);
        if (seen.rfind("skip:", 0) == 0) GTEST_SKIP() << "no private mount of a small file system here: " << seen.substr(5);
        EXPECT_EQ(seen, expected) << request;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
