// The real planet-pelik-sim, started as a process through the shell, for
// what only a process has: its exit status and its standard streams.

#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;

// The exit status of the runner started with these shell words.
int RunProgram(const std::string& words)
{
    // The program's path is quoted so that the shell keeps it as one word, while the words stay
    // bare: redirections and quotes in them are for the shell to act on.
    const std::string command = std::string("'") + PELIK_RUNNER_PATH + "' " + words;
    const int status = std::system(command.c_str());
    // An ending other than a normal exit becomes -1. Exit statuses run from 0 to 255, so -1 can
    // match no expected status.
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(RunnerProgram, RunsWithADumpFileAndRepeatsItsBytes)
{
    const ScratchFolder folder;
    for (const char* name : {"a", "b"}) {
        // Both runs get the same seed and generations and differ only in their file names. The
        // quotes keep a folder with a space in its name in one word.
        const std::string words =
            "--seed 7 --generations 50 --dump '" + folder / (std::string(name) + ".txt") + "' > '" +
            folder / (std::string(name) + ".csv") + "' 2> '" + folder / (std::string(name) + ".err") + "'";
        // The assertion ends the test on a failed run, before its files are compared, and shows
        // what the runner wrote to standard error.
        ASSERT_EQ(RunProgram(words), 0) << ReadFile(folder / (std::string(name) + ".err"));
        EXPECT_EQ(ReadFile(folder / (std::string(name) + ".err")), "");
    }
    const auto rows = Lines(ReadFile(folder / "a.csv"));
    // One header line and a row for each of the generations 0 to 50: 1 + 51 = 52.
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows.front(),
              "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,"
              "generation,fish,sharks");
    // A search from the end limited to position 0 is a test for a prefix. The prefix fixes run 0,
    // seed 7, the default parameters and generation 50, and leaves the fish and shark counts after
    // it open.
    EXPECT_EQ(rows.back().rfind("0,7,150,5,90,10,10,100,100,50,", 0), 0u) << rows.back();
    EXPECT_EQ(ReadFile(folder / "a.csv"), ReadFile(folder / "b.csv"));
    EXPECT_FALSE(ReadFile(folder / "a.txt").empty());
    EXPECT_EQ(ReadFile(folder / "a.txt"), ReadFile(folder / "b.txt"));
}

// One command line with the status and the piece of message it must give.
struct StatusCase {
    std::string words;
    int status;
    std::string named;  // must appear on standard error
};

TEST(RunnerProgram, ExitStatusAndMessage)
{
    const ScratchFolder folder;
    // The numeric cases sit just past a limit: 4294967296 is 2^32, one more than an unsigned
    // 32-bit seed can hold, and 2147483648 is 2^31, one more than a signed 32-bit stomach size
    // can.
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
        // The cases share this file. The shell's redirection truncates it before each start, so no
        // message from an earlier case is left to be found.
        const std::string err = folder / "err.txt";
        EXPECT_EQ(RunProgram(words + " > /dev/null 2> '" + err + "'"), status);
        EXPECT_NE(ReadFile(err).find(named), std::string::npos) << ReadFile(err);
        if (status == 2) {
            // Bad input is reported in exactly one line, without a usage text after it.
            EXPECT_EQ(Lines(ReadFile(err)).size(), 1u) << ReadFile(err);
        }
    }
}

TEST(RunnerProgram, FullStandardOutputFailsTheRun)
{
    // Opening /dev/full works but writing to it fails as on a full disk. That tests the write and
    // not the open, and the test is skipped where the device does not exist.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ScratchFolder folder;
    // The rows reach the device by two routes: a standard output the shell has redirected, and a
    // file that the runner opens itself.
    for (const char* redirect : {"> /dev/full", "--csv /dev/full"}) {
        SCOPED_TRACE(redirect);
        const std::string err = folder / "err.txt";
        // A failed write ends with 1, unlike the 2 that a path that cannot be opened gives.
        EXPECT_EQ(RunProgram(std::string("--seed 5 --generations 20 ") + redirect + " 2> '" + err + "'"), 1);
        EXPECT_NE(ReadFile(err).find("could not write the CSV"), std::string::npos) << ReadFile(err);
    }
}

// One way of closing a stream, and what must be on disk and on standard error afterwards. An
// absent content means that the file must not exist.
struct ClosedStreamCase {
    std::string words;  // after the seed and generations
    int status;
    std::vector<std::pair<std::string, std::optional<std::string>>> files;  // name, content or absent
    std::string said;  // on standard error, when it is open
};

// A stream closed by the caller (">&-") must not hand its descriptor to an
// output: the rows would land in the dump, the seed line in the rows.
TEST(RunnerProgram, ClosedStandardStreamsTakeNoOutput)
{
    const ScratchFolder folder;
    const std::string csv = folder / "rows.csv";
    const std::string dump = folder / "ocean.txt";
    const std::string err = folder / "err.txt";
    // The reference rows and dump come from a run with the same seed and generations and its
    // streams open. Each case must match them byte for byte, so one stray line in a file is enough
    // to fail.
    const auto expected = RunWith({"--seed", "1", "--generations", "5", "--dump", folder / "expected.txt"});
    const std::string rows = expected.out;
    const std::string cells = ReadFile(folder / "expected.txt");
    // A closed standard output matters only when something is to be written to it: the rows
    // without --csv, or the help text. With --csv the same closed stream still gives status 0.
    const ClosedStreamCase cases[] = {
        {"--dump '" + dump + "' >&- 2>'" + err + "'",
         2,
         {{dump, std::nullopt}},
         "cannot open standard output for writing: it was closed when the program started"},
        {"--csv '" + csv + "' --dump '" + dump + "' >&-", 0, {{csv, rows}, {dump, cells}}, ""},
        {"--csv '" + csv + "' 2>&-", 0, {{csv, rows}}, ""},
        {"--csv '" + csv + "' <&- 2>'" + err + "'", 0, {{csv, rows}}, ""},
        {"--csv /dev/full --dump '" + dump + "' 2>&-", 1, {{dump, std::nullopt}}, ""},
        {"--help >&- 2>'" + err + "'", 1, {}, "could not write to standard output"},
    };
    for (const auto& [words, status, files, said] : cases) {
        SCOPED_TRACE(words);
        // Files left by the case before would make the existence checks below meaningless.
        // Removing a file that is not there is no error.
        for (const auto& name : {csv, dump, err}) std::filesystem::remove(name);
        EXPECT_EQ(RunProgram("--seed 1 --generations 5 " + words), status);
        for (const auto& [name, content] : files) {
            EXPECT_EQ(std::filesystem::exists(name), content.has_value()) << name;
            if (content) {
                EXPECT_EQ(ReadFile(name), *content) << name;
            }
        }
        if (!said.empty()) {
            EXPECT_NE(ReadFile(err).find(said), std::string::npos) << ReadFile(err);
        }
    }
}

// Without --seed the seed line goes to standard error; with that closed it
// is lost, but never lands among the rows.
TEST(RunnerProgram, ClockSeedWithStandardErrorClosedStaysOutOfTheRows)
{
    const ScratchFolder folder;
    const std::string csv = folder / "rows.csv";
    ASSERT_EQ(RunProgram("--generations 5 --csv '" + csv + "' 2>&-"), 0);
    const auto rows = Lines(ReadFile(csv));
    // The header and the generations 0 to 5 make 1 + 6 = 7 lines. A seed line among them would
    // make it 8.
    ASSERT_EQ(rows.size(), 7u) << ReadFile(csv);
    EXPECT_EQ(rows[0],
              "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,"
              "generation,fish,sharks");
    // The search starts after the header, which has a column named seed.
    for (std::size_t k = 1; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].find("seed"), std::string::npos) << rows[k];
}

}  // namespace
}  // namespace pelik::runner
