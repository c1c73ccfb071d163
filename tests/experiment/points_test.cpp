// Points listed one by one: the points file's reading and its refusals,
// and how a plan of listed points numbers, seeds and names its runs.

#include "experiment/points_file.h"
#include "experiment/population_plot.h"
#include "experiment/sweep_plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

// Option names and column names mix; a parameter the file leaves out is
// not touched; "\r\n" ends a line as "\n" does, and the last newline may
// be missing.
TEST(PointsFile, HeaderNamesParametersByOptionOrColumnAndRowsArePointsInOrder)
{
    // The reader returns either points or a problem. The text mixes both spellings of a name and
    // both line endings and leaves the last row unterminated, so one reading covers all of these.
    const PointsReading reading =
        ReadPointsText("stomach-size,fish_pop\r\n7,-2147483648\n0,2147483647\r\n3,5");
    // Stops the test before the list is dereferenced; the problem's text is only asked for when
    // there is one.
    ASSERT_FALSE(reading.problem) << reading.problem->Describe();
    const PointList& list = *reading.points;
    // The flags stand in the order of Parameters, not of the file's columns: fish_pop sets flag 0
    // and stomach-size flag 4, although the file names stomach-size first.
    EXPECT_EQ(list.named,
              (std::array<bool, Parameters.size()>{true, false, false, false, true, false, false}));
    ASSERT_EQ(list.points.size(), 3u);
    // Each pair is a row as the file has it, stomach size first and fish second. The fish values
    // include both ends of the 32-bit range, which must be read without overflow.
    const std::pair<std::int32_t, std::int32_t> expected[] = {{7, -2147483648}, {0, 2147483647}, {3, 5}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(list.points[k].SharksStomachSize, expected[k].first) << k;
        EXPECT_EQ(list.points[k].FishBeginPop, expected[k].second) << k;
    }
}

// Every refusal names its line, and its column where one cell is at fault.
TEST(PointsFile, FaultsNameTheirLineAndColumn)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: the file is empty; it needs a header of parameters"},
        {"fish_pop\n", "line 2: no points after the header"},
        {"fish_pop\r\n", "line 2: no points after the header"},
        {"fish_pop,sharks\n1,2\n",
         "line 1, column 2: unknown column 'sharks'; the columns are fish_pop, fish_gestation, shark_pop, "
         "shark_gestation, stomach_size, width or height"},
        {"fish_pop, shark_pop\n1,2\n",
         "line 1, column 2: unknown column ' shark_pop'; the columns are fish_pop, "
         "fish_gestation, shark_pop, shark_gestation, stomach_size, width or height"},
        {"\n1\n",
         "line 1, column 1: unknown column ''; the columns are fish_pop, fish_gestation, shark_pop, "
         "shark_gestation, stomach_size, width or height"},
        {"shark-pop,fish_pop,shark_pop\n1,2,3\n",
         "line 1, column 3: 'shark_pop' names shark_pop a second time"},
        {"fish_pop,fish_pop\n1,2\n", "line 1, column 2: 'fish_pop' names fish_pop a second time"},
        {"fish_pop,shark_pop\n1,2\n3\n", "line 3: 1 value where the header names 2"},
        {"fish_pop,shark_pop,stomach_size\n1,2,3\n4,5\n", "line 3: 2 values where the header names 3"},
        {"fish_pop,shark_pop\n1,2,3\n", "line 2: more values than the header's 2"},
        {"fish_pop\n1\n\n", "line 3, column 1: fish_pop needs a 32-bit integer, got ''"},
        {"fish_pop,stomach-size\n1,2\n3,2147483648\n",
         "line 3, column 2: stomach_size needs a 32-bit integer, got '2147483648'"},
        {"fish_pop\n+5\n", "line 2, column 1: fish_pop needs a 32-bit integer, got '+5'"},
        {"fish_pop\n 5\n", "line 2, column 1: fish_pop needs a 32-bit integer, got ' 5'"},
        {"fish_pop\n5.0\n",
         "line 2, column 1: fish_pop needs a 32-bit integer, got '5.0': write whole numbers, without a "
         "decimal "
         "point (pandas: astype(int))"},
        {"fish_pop\n1e3\n",
         "line 2, column 1: fish_pop needs a 32-bit integer, got '1e3': write whole numbers, without a "
         "decimal "
         "point (pandas: astype(int))"},
        {",fish_pop\n0,5\n",
         "line 1, column 1: the first column has no parameter's name: a row index? Write the file without it "
         "(pandas: to_csv(index=False); R: write.csv(row.names = FALSE))"},
        {"Unnamed: 0,fish_pop\n0,5\n",
         "line 1, column 1: the first column has no parameter's name: a row index? Write the file without it "
         "(pandas: to_csv(index=False); R: write.csv(row.names = FALSE))"},
        {"\"fish_pop\nshark_pop\n1\n", "line 1, column 1: a quoted value does not end with its quote"},
        {"fish_pop\n\"5\"x\n", "line 2, column 1: a quoted value does not end with its quote"},
        {"fish_pop\n\"\"\n", "line 2, column 1: fish_pop needs a 32-bit integer, got ''"},
        {"fish_pop\n\x1b[2J\n", "line 2, column 1: fish_pop needs a 32-bit integer, got '\\x1b[2J'"},
        {"fish_pop,shark_pop\n1,\n", "line 2, column 2: shark_pop needs a 32-bit integer, got ''"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const PointsReading reading = ReadPointsText(text);
        // One fault refuses the whole file: no points come back even where earlier rows were good,
        // as with "1,2" before the row holding 2147483648.
        EXPECT_FALSE(reading.points);
        ASSERT_TRUE(reading.problem);
        EXPECT_EQ(reading.problem->Describe(), message);
    }
}

// CSV as R, spreadsheets and pandas write it: quoted cells (R quotes its
// header), a byte-order mark, lines ending in "\r\n".
TEST(PointsFile, ReadsCsvAsItsStandardHasIt)
{
    // Values are listed row by row, and an empty list marks a text that must be refused. The
    // byte-order mark is a literal of its own because the f of fish_pop is a hex digit and would
    // otherwise be taken into the \xBF escape.
    const std::pair<std::string, std::vector<std::int32_t>> cases[] = {
        {"\"fish_pop\",\"shark_pop\"\n1,2\n3,4\n", {1, 2, 3, 4}},
        {"fish_pop,shark_pop\n\"1\",\"2\"\n", {1, 2}},
        {"\xEF\xBB\xBF"
         "fish_pop,shark_pop\r\n1,2\r\n",
         {1, 2}},
        {"\"fish\"\"pop\",shark_pop\n1,2\n", {}},
    };
    for (const auto& [text, values] : cases) {
        SCOPED_TRACE(text);
        const PointsReading reading = ReadPointsText(text);
        // The only such case has a doubled quote inside a quoted cell, which stands for one quote:
        // the name is read as fish"pop and refused as unknown, not as badly quoted.
        if (values.empty()) {
            ASSERT_TRUE(reading.problem);
            EXPECT_EQ(
                reading.problem->Describe(),
                "line 1, column 1: unknown column 'fish\"pop'; the columns are fish_pop, fish_gestation, "
                "shark_pop, shark_gestation, stomach_size, width or height");
            continue;
        }
        ASSERT_TRUE(reading.points) << reading.problem->Describe();
        std::vector<std::int32_t> read;
        // Flattens the points to fish, shark, fish, shark, so {1, 2, 3, 4} means the points (1, 2)
        // and (3, 4).
        for (const SimParams& point : reading.points->points)
            read.insert(read.end(), {point.FishBeginPop, point.SharksBeginPop});
        EXPECT_EQ(read, values);
    }
}

TEST(PointsFile, HoldsAtMostMaxPointsPoints)
{
    std::string text = "fish_gestation\n";
    // The rows are all alike, so equal points must each count towards the limit.
    for (std::int64_t k = 0; k < MaxPoints; ++k) text += "7\n";
    const PointsReading most = ReadPointsText(text);
    ASSERT_TRUE(most.points);
    EXPECT_EQ(static_cast<std::int64_t>(most.points->points.size()), MaxPoints);
    // The limit itself is accepted and one point more is refused. Point n stands on line n + 1,
    // below the header, so the first point too many is on line MaxPoints + 2.
    const PointsReading tooMany = ReadPointsText(text + "8\n");
    ASSERT_TRUE(tooMany.problem);
    EXPECT_EQ(tooMany.problem->Describe(), "line " + std::to_string(MaxPoints + 2) + ": more than " +
                                               std::to_string(MaxPoints) + " points");
}

TEST(PointsFile, FileThatCannotBeReadIsNamed)
{
    // A file that cannot be opened has no line to name, so the message gives the path and the
    // system's reason instead.
    const LoadedPoints missing = LoadPointsFile("/nonexistent/p.csv");
    EXPECT_FALSE(missing.points);
    EXPECT_EQ(missing.problem, "cannot read '/nonexistent/p.csv': No such file or directory");
}

// The text must be valid, since its points are taken without a check.
SweepPlan ListedPlan(const std::string& text, std::int32_t repetitions)
{
    PointsReading reading = ReadPointsText(text);
    // The seed is the largest 32-bit value, so the second repetition has to wrap round to 0. The
    // 400 and 4 differ from the defaults, which shows whether unlisted parameters come from the
    // plan.
    SweepPlan plan =
        SweepPlan::Single({.FishBeginPop = 400, .SharksStomachSize = 4}, 4294967295u, repetitions);
    plan.points = std::make_shared<const PointList>(std::move(*reading.points));
    return plan;
}

// Run k is repetition k % K of point k / K, as in a sweep; the parameters
// the points leave out keep the plan's one value.
TEST(SweepPlan, ListedPointsAreRunInOrderWithCommonSeeds)
{
    // The first and third rows are equal and must stay separate points: 3 points of 2 repetitions
    // make 6 runs.
    const SweepPlan plan = ListedPlan("shark_gestation,fish_gestation\n9,1\n2,8\n9,1\n", 2);
    ASSERT_EQ(plan.PointCount(), 3);
    ASSERT_EQ(plan.RunCount(), 6);
    // Seed, shark gestation, fish gestation. Run 3 is point 3 / 2 = 1, the row "2,8", and
    // repetition 3 % 2 = 1, so its seed is 4294967295 + 1, which wraps to 0. Each point gets the
    // same two seeds.
    const std::tuple<std::uint32_t, std::int32_t, std::int32_t> expected[] = {
        {4294967295u, 9, 1}, {0u, 9, 1}, {4294967295u, 2, 8}, {0u, 2, 8}, {4294967295u, 9, 1}, {0u, 9, 1}};
    for (std::int32_t run = 0; run < 6; ++run) {
        const PlannedRun start = RunOfPlan(plan, run);
        const auto& [seed, sharkGestation, fishGestation] = expected[run];
        EXPECT_EQ(start.seed, seed) << run;
        // Compares whole parameter sets, so a change to a parameter the file does not name fails
        // here too.
        EXPECT_EQ(start.params, (SimParams{.FishBeginPop = 400,
                                           .FishGestation = fishGestation,
                                           .SharksGestation = sharkGestation,
                                           .SharksStomachSize = 4}))
            << run;
    }
}

// A point is named by the parameters the file names, even when a column
// holds one value throughout; the plot's title says which vary.
TEST(SweepPlan, ListedPointsAreDescribedByTheParametersTheFileNames)
{
    const SweepPlan plan = ListedPlan("stomach_size,fish-gestation\n3,1\n3,8\n", 1);
    // Points count from 0, so this is the second row. The names come in the parameters' order and
    // the options' spelling, whatever order and spelling the file used.
    EXPECT_EQ(DescribePoint(plan, 1), "fish-gestation 8, stomach-size 3");
    EXPECT_TRUE(plan.SweepsParameters());
    EXPECT_EQ(
        TitleOf(plan, 50).parameters,
        "fish-pop 400, fish-gestation per point, shark-pop 90, shark-gestation 10, stomach-size per point");
    // A single listed point leaves nothing to vary, however often it is repeated.
    EXPECT_FALSE(ListedPlan("fish_pop\n3\n", 4).SweepsParameters());
}

}  // namespace
}  // namespace pelik::experiment
