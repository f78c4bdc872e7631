// The shared objects the program loads, as the dynamic loader itself reports them (LD_DEBUG):
// command mode, batch mode, help and version load none of Qt, also in the build with the settings
// window; only window mode does, from the window module, and without a usable module it says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "tests/support/Paths.h"
#include "tests/support/RunProgram.h"

namespace quillon {
namespace {

class LoadedLibrariesTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the program without a display; returns the loader's trace of the run (LD_DEBUG=libs
    // writes it to a file of its own, TRACE.PID, so that stderr stays the program's).
    std::string TracedRun(const std::vector<std::string>& arguments, test::ProgramRun& run,
                          const std::string& program = test::BinaryDir() + "/quillon") {
        const std::filesystem::path traces = dir_ / "traces";
        std::filesystem::create_directories(traces);
        run = test::RunProgram(program, arguments, dir_,
                               {"", {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + (traces / "trace").string(), "DISPLAY",
                                     "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CACHE_HOME=" + (dir_ / "cache").string()},
                                dir_});
        std::string trace;
        for (const auto& entry : std::filesystem::directory_iterator(traces)) trace += test::ReadWholeFile(entry.path());
        std::filesystem::remove_all(traces);
        return trace;
    }

    std::filesystem::path dir_ = test::ProcessTempDir("quillon_loaded_libraries_test");
};

TEST_F(LoadedLibrariesTest, OnlyWindowModeLoadsQt) {
    std::ofstream(dir_ / "batch.txt") << "text='One' outp='one.gif'\ntext='Two' outp='two.gif'\n";
    const std::vector<std::vector<std::string>> requests = {
        {"text=Hello", "outp=x.gif"},
        {"colr=nocolour", "text=Hello", "outp=error.gif"},  // the error image: exit code 2
        {"--batch", "batch.txt"},
        {"--help"},
        {"--version"},
    };
    for (const auto& arguments : requests) {
        test::ProgramRun run;
        const std::string trace = TracedRun(arguments, run);
        EXPECT_EQ(run.exitCode, arguments[0] == "colr=nocolour" ? 2 : 0) << arguments[0] << ": " << run.err;
        // The trace names what the program does load: it is no empty file that shows nothing.
        EXPECT_NE(trace.find("libfreetype.so"), std::string::npos) << arguments[0] << ": " << trace.substr(0, 400);
        EXPECT_EQ(trace.find("libQt"), std::string::npos) << arguments[0] << " loaded Qt";
    }
#if QUILLON_HAS_WINDOWS
    // Window mode, stopped by the missing display right after its code was loaded.
    test::ProgramRun run;
    const std::string trace = TracedRun({}, run);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(trace.find("libQt6Widgets.so"), std::string::npos) << trace.substr(0, 400);
#endif
}

#if QUILLON_HAS_WINDOWS
// The program as installed, PREFIX/bin/quillon with its module in PREFIX/lib/...: a module
// that is missing, overwritten or another module is one line naming the module and why, and exit code
// 3; with the module in place window mode starts and stops at the missing display.
TEST_F(LoadedLibrariesTest, AMissingOrBrokenWindowModuleIsOneLineAndAnExitCode) {
    namespace fs = std::filesystem;
    const fs::path program = dir_ / "prefix/bin/quillon", module = dir_ / "prefix" / QUILLON_WINDOW_MODULE;
    fs::create_directories(program.parent_path());
    fs::copy_file(test::BinaryDir() + "/quillon", program);
    const std::string built = test::BinaryDir() + "/" + QUILLON_WINDOW_MODULE;
    struct Case {
        std::string name;
        std::string file;    // put in the module's place; empty for none
        std::string reason;  // the loader's, after the module's name
    };
    const std::string damaged = (dir_ / "damaged.so").string();
    std::ofstream(damaged, std::ios::binary) << std::string(4096, '\0');
    const Case cases[] = {
        {"missing", "", "cannot open shared object file"},
        {"overwritten with zeros", damaged, "invalid ELF header"},
        {"another module", QUILLON_MODULE_WITHOUT_ENTRY, "undefined symbol: QuillonWindowModeMain"},
        {"in place", built, ""},
    };
    for (const Case& c : cases) {
        fs::remove(module);
        if (!c.file.empty()) {
            fs::create_directories(module.parent_path());
            fs::copy_file(c.file, module);
        }
        test::ProgramRun run;
        const std::string trace = TracedRun({}, run, program.string());
        EXPECT_EQ(run.exitCode, 3) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        const std::string report = std::string("quillon: ") + appmsg::WindowModuleNotLoaded + module.string() + ": ";
        if (c.reason.empty()) {
            EXPECT_EQ(run.err.find(appmsg::WindowModuleNotLoaded), std::string::npos) << run.err;
            EXPECT_NE(trace.find("libQt6Widgets.so"), std::string::npos) << c.name;
            continue;
        }
        EXPECT_EQ(run.err.substr(0, report.size()), report) << c.name;
        EXPECT_NE(run.err.find(c.reason, report.size()), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.err.ends_with(std::string(appmsg::WindowModuleHint) + "\n")) << c.name << ": " << run.err;
        EXPECT_EQ(trace.find("libQt"), std::string::npos) << c.name;
    }
}
#endif

}  // namespace
}  // namespace quillon
