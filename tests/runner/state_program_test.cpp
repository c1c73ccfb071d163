// Saving, resuming and hand-drawn starts through the command line, and
// fresh seeds for runs that name none.

#include "runner/runner_main.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// Rows after the header and the first row, which repeats the row of the
// generation the state was saved at.
std::string RowsAfterTheStart(const std::string& csv)
{
    const auto rows = Lines(csv);
    std::string text;
    for (std::size_t k = 2; k < rows.size(); ++k) text += rows[k] + "\n";
    return text;
}

// The state of a short run (seed 4, 3 generations) saved at path.
void SaveShortRun(const std::string& path)
{
    ASSERT_EQ(
        RunWith({"--seed", "4", "--generations", "3", "--csv", "/dev/null", "--save-state", path}).status,
        ExitDone);
}

TEST(StateProgram, SavedRunLoadedAndContinuedIsTheUninterruptedRun)
{
    const ScratchFolder folder;
    const std::vector<std::string> crowded{"--fish-pop", "3000", "--shark-pop", "600", "--stomach-size", "3"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), crowded.begin(), crowded.end());
        return RunWith(args);
    };
    ASSERT_EQ(run({"--seed", "21", "--generations", "70", "--csv", folder / "whole.csv", "--dump",
                   folder / "whole.txt", "--save-state", folder / "whole.state"})
                  .status,
              ExitDone);
    ASSERT_EQ(run({"--seed", "21", "--generations", "30", "--csv", folder / "a.csv", "--save-state",
                   folder / "a.state"})
                  .status,
              ExitDone);
    const auto resumed =
        RunWith({"--load-state", folder / "a.state", "--generations", "40", "--csv", folder / "b.csv",
                 "--dump", folder / "b.txt", "--save-state", folder / "b.state"});
    ASSERT_EQ(resumed.status, ExitDone) << resumed.err;
    EXPECT_EQ(resumed.err, "") << "a saved state brings its seed; none is announced";
    EXPECT_EQ(ReadFile(folder / "b.state"), ReadFile(folder / "whole.state"));
    EXPECT_EQ(ReadFile(folder / "b.txt"), ReadFile(folder / "whole.txt"));
    EXPECT_EQ(ReadFile(folder / "a.csv") + RowsAfterTheStart(ReadFile(folder / "b.csv")),
              ReadFile(folder / "whole.csv"));
}

TEST(StateProgram, SavedStateRefusesWhatItHoldsAndBatches)
{
    const ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(SaveShortRun(folder / "s.state"));
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seed", "4"}, "--seed cannot be used"},
        {{"--stomach-size", "3"}, "--stomach-size cannot be used"},
        {{"--runs", "2"}, "one run, not a batch"},
        {{"--fish-gestation", "2,3"}, "one run, not a batch"},
        {{"--points", folder / "one-point.csv"}, "--points cannot be used"},
    };
    WriteFile(folder / "one-point.csv", "fish_gestation\n3\n");
    for (const auto& [extra, said] : cases) {
        SCOPED_TRACE(said);
        std::vector<std::string> args{"--load-state", folder / "s.state", "--csv", folder / "rows.csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_NE(outcome.err.find(said), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(folder / "s.state"), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "rows.csv"));
    }
}

TEST(StateProgram, DamagedOrMissingStartFileNamesItsLineAndTouchesNoOutput)
{
    const ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(SaveShortRun(folder / "s.state"));
    auto lines = Lines(ReadFile(folder / "s.state"));
    lines[9] = "iterations many";
    std::string damaged;
    for (const auto& line : lines) damaged += line + "\n";
    WriteFile(folder / "damaged.state", damaged);
    // A change that still reads as a state: only the checksum catches it.
    std::string changed = ReadFile(folder / "s.state");
    changed.replace(changed.find("\nseed 4\n"), 8, "\nseed 5\n");
    WriteFile(folder / "sealed.state", changed);
    WriteFile(folder / "rows.csv", "earlier rows\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder / "damaged.state", "cannot load '" + folder / "damaged.state" + "': line 10: iterations"},
        {folder / "missing.state",
         "cannot read '" + folder / "missing.state" + "': No such file or directory"},
        // An endless file is refused once it holds more than any state could.
        {"/dev/zero", "cannot load '/dev/zero': the file holds more than 64 MiB"},
        // Nothing at all would run as an ocean of empty water.
        {"/dev/null", "cannot load '/dev/null': the file is empty"},
        {folder / "sealed.state", "cannot load '" + folder / "sealed.state" + "': the contents do not match"},
    };
    for (const auto& [path, said] : cases) {
        const auto outcome = RunWith({"--load-state", path, "--csv", folder / "rows.csv"});
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.err.rfind("planet-pelik-sim: " + said, 0), 0u) << outcome.err;
        EXPECT_EQ(ReadFile(folder / "rows.csv"), "earlier rows\n");
    }
}

// A pipe is read once, as a file is: a state written into a FIFO (as by
// a shell's process substitution) starts the run.
TEST(StateProgram, StateReadFromAPipe)
{
    const ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(SaveShortRun(folder / "s.state"));
    const std::string pipe = folder / "s.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { WriteFile(pipe, ReadFile(folder / "s.state")); });
    const auto outcome = RunWith({"--load-state", pipe, "--generations", "0", "--csv", "/dev/null",
                                  "--save-state", folder / "t.state"});
    writer.join();
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(ReadFile(folder / "t.state"), ReadFile(folder / "s.state"));
}

// An ocean drawn by hand starts every run of a batch in place of the fills;
// each run still has its own seed, hence its own priorities.
TEST(StateProgram, HandDrawnOceanStartsEveryRun)
{
    const ScratchFolder folder;
    WriteFile(folder / "drawn.txt", "10 10 1 0 0\n10 11 1 4 0\n# not a cell\n");
    const auto refused = RunWith({"--load-state", folder / "drawn.txt"});
    EXPECT_EQ(refused.status, ExitBadInput);
    EXPECT_NE(refused.err.find("line 3"), std::string::npos) << refused.err;

    WriteFile(folder / "drawn.txt", "10 10 1 0 0\n10 11 1 4 0\n50 50 2 0 9\n");
    const auto batch = RunWith({"--seed", "3", "--runs", "2", "--generations", "0", "--load-state",
                                folder / "drawn.txt", "--fish-pop", "0,7"});
    ASSERT_EQ(batch.status, ExitDone) << batch.err;
    const auto rows = Lines(batch.out);
    ASSERT_EQ(rows.size(), 5u);
    // Nothing was scattered, so the fill counts are empty; the list of
    // --fish-pop still makes two points.
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].substr(rows[k].size() - 6), ",0,2,1") << rows[k];
        EXPECT_EQ(rows[k].substr(rows[k].find(',', 2)), ",,5,,10,10,100,100,0,2,1") << rows[k];
    }
    const auto single = RunWith({"--seed", "3", "--generations", "0", "--load-state", folder / "drawn.txt",
                                 "--csv", "/dev/null", "--dump", folder / "dump.txt"});
    ASSERT_EQ(single.status, ExitDone) << single.err;
    EXPECT_EQ(ReadFile(folder / "dump.txt"), ReadFile(folder / "drawn.txt"));
}

// Runs that name no seed get different ones, even when started together.
TEST(StateProgram, UnseededRunsDrawDifferentSeeds)
{
    std::set<std::string> seeds;
    for (int k = 0; k < 4; ++k) {
        const auto outcome = RunWith({"--generations", "0", "--csv", "/dev/null"});
        ASSERT_EQ(outcome.status, ExitDone);
        seeds.insert(outcome.err);
    }
    EXPECT_EQ(seeds.size(), 4u);
}

}  // namespace
}  // namespace pelik::runner
