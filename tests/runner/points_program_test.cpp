// --points and --point-summary through the command line: a grid listed
// point by point is the sweep, refusals name the file's line and write
// nothing, and point summaries are the same bytes for every thread count.

#include "runner/runner_main.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The grid of --fish-gestation 3,6 --stomach-size 10,20,5 with the
// odometer's order, by option and column names.
constexpr const char* GridFile = "fish-gestation,stomach_size\n3,10\n3,20\n3,5\n6,10\n6,20\n6,5\n";

TEST(PointsProgram, GridListedPointByPointIsTheSweepByteForByte)
{
    const ScratchFolder folder;
    WriteFile(folder / "grid.csv", GridFile);
    const std::vector<std::string> common{"--seed", "4294967294",  "--runs", "3",           "--generations",
                                          "40",     "--shark-pop", "300",    "--stop-when", "sharks-extinct"};
    const auto run = [&](const std::string& name, std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), {"--csv", folder / (name + ".csv"), "--summary", folder / (name + ".sum.csv"),
                                 "--point-summary", folder / (name + ".points.csv")});
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        EXPECT_EQ(outcome.err, "");
    };
    run("sweep", {"--fish-gestation", "3,6", "--stomach-size", "10,20,5", "--jobs", "2"});
    run("points", {"--points", folder / "grid.csv", "--jobs", "2"});
    run("one-job", {"--points", folder / "grid.csv", "--jobs", "1"});
    run("five-jobs", {"--points", folder / "grid.csv", "--jobs", "5"});
    EXPECT_EQ(Lines(ReadFile(folder / "sweep.sum.csv")).size(), 1u + 18u);
    EXPECT_EQ(Lines(ReadFile(folder / "sweep.points.csv")).size(), 1u + 6u);
    for (const char* name : {"points", "one-job", "five-jobs"}) {
        SCOPED_TRACE(name);
        const std::string prefix = folder / name;
        EXPECT_EQ(ReadFile(prefix + ".csv"), ReadFile(folder / "sweep.csv"));
        EXPECT_EQ(ReadFile(prefix + ".sum.csv"), ReadFile(folder / "sweep.sum.csv"));
        EXPECT_EQ(ReadFile(prefix + ".points.csv"), ReadFile(folder / "sweep.points.csv"));
    }
}

// Points in any order, repeated: each run is the one-point run of its
// parameters and its repetition's seed, renumbered.
TEST(PointsProgram, ListedPointsRunInFileOrder)
{
    const ScratchFolder folder;
    WriteFile(folder / "points.csv", "shark_pop,fish_pop\n400,900\n10,2000\n400,900\n");
    const auto listed =
        RunWith({"--seed", "8", "--runs", "2", "--generations", "6", "--points", folder / "points.csv"});
    ASSERT_EQ(listed.status, ExitDone) << listed.err;
    const auto rows = Lines(listed.out);
    ASSERT_EQ(rows.size(), 1u + 6u * 7u);
    const char* const points[][2] = {{"400", "900"}, {"10", "2000"}, {"400", "900"}};
    for (std::int32_t run = 0; run < 6; ++run) {
        const std::string seed = std::to_string(8 + run % 2);
        const auto single = RunWith({"--seed", seed, "--generations", "6", "--shark-pop", points[run / 2][0],
                                     "--fish-pop", points[run / 2][1]});
        const auto singleRows = Lines(single.out);
        for (std::size_t g = 1; g < singleRows.size(); ++g)
            EXPECT_EQ(rows[std::size_t(run) * 7 + g], std::to_string(run) + singleRows[g].substr(1));
    }
}

// What the user set stays theirs: a parameter in the file and on the
// command line is refused, as is a list beside the points; the others are
// every point's.
TEST(PointsProgram, OptionsBesideThePointsSetTheOtherParameters)
{
    const ScratchFolder folder;
    WriteFile(folder / "p.csv", "stomach-size\n4\n9\n");
    const auto outcome = RunWith({"--seed", "1", "--generations", "0", "--points", folder / "p.csv",
                                  "--fish-pop", "77", "--summary", folder / "s.csv", "--csv", "/dev/null"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const auto rows = Lines(ReadFile(folder / "s.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].rfind("0,1,77,5,90,10,4,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("1,1,77,5,90,10,9,", 0), 0u) << rows[2];
}

// Each refusal is one line naming the problem and where it is; no output
// file appears, and a file already there is left as it was.
TEST(PointsProgram, RefusalsNameTheLineAndWriteNothing)
{
    const ScratchFolder folder;
    const std::string points = folder / "p.csv";
    const std::string name = "'" + points + "'";
    struct Case {
        std::string file;
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {"", {}, "points file " + name + ": line 1: the file is empty; it needs a header of parameters"},
        {"fish_pop\n", {}, "points file " + name + ": line 2: no points after the header"},
        {"fish_pop,sharks\n1,2\n",
         {},
         "points file " + name +
             ": line 1, column 2: unknown column 'sharks'; the columns are fish_pop, fish_gestation, "
             "shark_pop, "
             "shark_gestation, stomach_size, width or height"},
        {"fish_pop,fish-pop\n1,2\n",
         {},
         "points file " + name + ": line 1, column 2: 'fish-pop' names fish_pop a second time"},
        {"fish_pop,shark_pop\n1,2\n3\n",
         {},
         "points file " + name + ": line 3: 1 value where the header names 2"},
        {"fish_pop\n1\n2x\n",
         {},
         "points file " + name + ": line 3, column 1: fish_pop needs a 32-bit integer, got '2x'"},
        {"shark_pop\n4\n",
         {"--shark-pop", "5"},
         "the points file " + name + " names shark_pop, so --shark-pop cannot be used with it"},
        {"shark_pop\n4\n",
         {"--stomach-size", "3,4"},
         "--stomach-size takes one value with --points (see --help)"},
        {"shark_pop\n4\n5\n",
         {"--dump", folder / "d.txt"},
         "--dump shows one ocean, so it cannot be used with a sweep of 2 points"},
        {"shark_pop\n4\n5\n", {"--first-run", "2"}, "--first-run 2 lies past the last run, 1"},
    };
    WriteFile(folder / "kept.csv", "kept\n");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        WriteFile(points, test.file);
        std::vector<std::string> args{"--seed",          "1",
                                      "--points",        points,
                                      "--csv",           folder / "kept.csv",
                                      "--summary",       folder / "s.csv",
                                      "--point-summary", folder / "ps.csv"};
        args.insert(args.end(), test.options.begin(), test.options.end());
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitBadInput);
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + test.message + "\n");
        EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"kept.csv", "p.csv"}));
        EXPECT_EQ(ReadFile(folder / "kept.csv"), "kept\n");
    }
    const auto missing = RunWith({"--points", folder / "none.csv"});
    EXPECT_EQ(missing.status, ExitBadInput);
    EXPECT_EQ(missing.err,
              "planet-pelik-sim: cannot read '" + folder / "none.csv" + "': No such file or directory\n");
}

// A single run's point summary is its one point: fish put in at 0 are
// extinct at generation 0 in its one run.
TEST(PointsProgram, SingleRunHasAPointSummaryOfOneRun)
{
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "2", "--generations", "5", "--fish-pop", "0", "--csv",
                                  "/dev/null", "--point-summary", folder / "ps.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const auto rows = Lines(ReadFile(folder / "ps.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(
        rows[1].rfind(
            "0,0,5,90,10,10,100,100,1,0.000000,,1.000000,0.206549,1.000000,0.000000,0.000000,0.000000,", 0),
        0u)
        << rows[1];
}

// A run from a drawn ocean scattered nothing: its fill counts are empty in
// the rows, the summary and the point summary alike.
TEST(PointsProgram, DrawnOceanRowsLeaveTheFillCountsEmpty)
{
    const ScratchFolder folder;
    WriteFile(folder / "drawn.txt", "10 10 1 0 0\n10 11 1 4 0\n50 50 2 0 9\n");
    const auto outcome =
        RunWith({"--seed", "3", "--generations", "1", "--load-state", folder / "drawn.txt", "--runs", "2",
                 "--summary", folder / "s.csv", "--point-summary", folder / "ps.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const auto rows = Lines(outcome.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].rfind("0,3,,5,,10,10,100,100,0,2,1", 0), 0u) << rows[1];
    EXPECT_EQ(Lines(ReadFile(folder / "s.csv"))[2].rfind("1,4,,5,,10,10,100,100,1,", 0), 0u);
    EXPECT_EQ(Lines(ReadFile(folder / "ps.csv"))[1].rfind("0,,5,,10,10,100,100,2,", 0), 0u);
}

}  // namespace
}  // namespace pelik::runner
