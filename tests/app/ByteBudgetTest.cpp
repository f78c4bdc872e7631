// A byte budget no form of the image meets: exit code 1, the message on stderr, no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/EngineMessages.h"
#include "tests/app/RunQuillon.h"
#include "tests/support/Paths.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(ByteBudgetCommand, RefusedBudgetWritesNothing) {
    const fs::path dir = test::ProcessTempDir("quillon_byte_budget");
    fs::create_directories(dir);
    const fs::path out = dir / "small.gif";
    const test::Outcome refused = test::RunQuillon({"text=Hello", "maxb=30", "outp=" + out.string()}, dir);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.rfind(std::string("quillon: ") + engmsg::BudgetUnreachable, 0), 0u) << refused.err;
    EXPECT_FALSE(fs::exists(out));

    const test::Outcome met = test::RunQuillon({"text=Hello", "maxb=400", "outp=" + out.string()}, dir);
    EXPECT_EQ(met.exitCode, 0) << met.err;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_LE(fs::file_size(out), 400u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon
