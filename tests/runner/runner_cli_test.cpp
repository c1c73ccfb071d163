// The real planet-pelik-sim, started as a process through the shell, for
// what only a process has: its exit status and its standard streams.

#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelik::runner {
namespace {

using testing::Lines;
using testing::ReadFile;
using testing::ScratchFolder;

// The exit status of the runner started with these shell words.
int RunProgram(const std::string& words)
{
    const std::string command = std::string("'") + PELIK_RUNNER_PATH + "' " + words;
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(RunnerProgram, RunsWithADumpFileAndRepeatsItsBytes)
{
    const ScratchFolder folder;
    for (const char* name : {"a", "b"}) {
        const std::string words =
            "--seed 7 --generations 50 --dump '" + folder / (std::string(name) + ".txt") + "' > '" +
            folder / (std::string(name) + ".csv") + "' 2> '" + folder / (std::string(name) + ".err") + "'";
        ASSERT_EQ(RunProgram(words), 0) << ReadFile(folder / (std::string(name) + ".err"));
        EXPECT_EQ(ReadFile(folder / (std::string(name) + ".err")), "");
    }
    const auto rows = Lines(ReadFile(folder / "a.csv"));
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows.front(), "generation,fish,sharks");
    EXPECT_EQ(rows.back().rfind("50,", 0), 0u) << rows.back();
    EXPECT_EQ(ReadFile(folder / "a.csv"), ReadFile(folder / "b.csv"));
    EXPECT_FALSE(ReadFile(folder / "a.txt").empty());
    EXPECT_EQ(ReadFile(folder / "a.txt"), ReadFile(folder / "b.txt"));
}

struct StatusCase {
    std::string words;
    int status;
    std::string named;  // must appear on standard error
};

TEST(RunnerProgram, ExitStatusAndMessage)
{
    const ScratchFolder folder;
    const StatusCase cases[] = {
        {"--help", 0, ""},
        {"--seed 3 --generations 0", 0, ""},
        {"--wrong", 2, "unknown option '--wrong'"},
        {"--seed", 2, "--seed needs a value"},
        {"--seed 4294967296", 2, "'4294967296'"},
        {"--generations -3", 2, "negative"},
        {"--stomach-size 2147483648", 2, "32-bit integer"},
        {"--csv /nonexistent/dir/x", 2, "cannot open '/nonexistent/dir/x'"},
        {"--dump '" + folder / "" + "'", 2, "cannot open"},
    };
    for (const auto& [words, status, named] : cases) {
        SCOPED_TRACE(words);
        const std::string err = folder / "err.txt";
        EXPECT_EQ(RunProgram(words + " > /dev/null 2> '" + err + "'"), status);
        EXPECT_NE(ReadFile(err).find(named), std::string::npos) << ReadFile(err);
        if (status == 2) {
            EXPECT_EQ(Lines(ReadFile(err)).size(), 1u) << ReadFile(err);
        }
    }
}

TEST(RunnerProgram, FullStandardOutputFailsTheRun)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ScratchFolder folder;
    for (const char* redirect : {"> /dev/full", "--csv /dev/full"}) {
        SCOPED_TRACE(redirect);
        const std::string err = folder / "err.txt";
        EXPECT_EQ(RunProgram(std::string("--seed 5 --generations 20 ") + redirect + " 2> '" + err + "'"), 1);
        EXPECT_NE(ReadFile(err).find("could not write the CSV"), std::string::npos) << ReadFile(err);
    }
}

}  // namespace
}  // namespace pelik::runner
