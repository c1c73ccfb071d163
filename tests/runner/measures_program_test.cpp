// The measures through the command line: the spatial rows, the point curves
// and the summary's time measures are the experiment core's measures of the
// very runs, the same bytes for every number of threads, and bad bounds are
// refused in one line before anything is written.

#include "experiment/csv_rows.h"
#include "experiment/oscillations.h"
#include "experiment/point_curves.h"
#include "experiment/rows_read_back.h"
#include "experiment/space_measures.h"
#include "runner/exit_status.h"
#include "sim/generation_step.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;

// Runs one sweep on one thread and again on three, then compares whole files. Rows that depended
// on which thread finished first would differ here.
TEST(MeasuresProgram, TheSameBytesForEveryJobCount)
{
    const ScratchFolder folder;
    std::vector<std::vector<std::string>> files;
    for (const char* jobs : {"1", "3"}) {
        // A prefix for file names, not a folder: the outputs become 1-summary.csv, 3-summary.csv
        // and so on, side by side.
        const std::string at = folder / jobs;
        const auto outcome = RunWith({"--seed",
                                      "12",
                                      "--runs",
                                      "3",
                                      "--fish-gestation",
                                      "3,6",
                                      "--generations",
                                      "40",
                                      "--every",
                                      "8",
                                      "--jobs",
                                      jobs,
                                      "--csv",
                                      at + "-rows.csv",
                                      "--summary",
                                      at + "-summary.csv",
                                      "--spatial",
                                      at + "-spatial.csv",
                                      "--point-curves",
                                      at + "-curves.csv",
                                      "--max-distance",
                                      "6"});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        // The order matters below: index 0 is the summary, 1 the spatial rows, 2 the curves.
        files.push_back(
            {ReadFile(at + "-summary.csv"), ReadFile(at + "-spatial.csv"), ReadFile(at + "-curves.csv")});
    }
    EXPECT_EQ(files[1], files[0]);
    // Six runs of six recorded generations; two points of six generations.
    EXPECT_EQ(Lines(files[0][1]).size(), 1u + 6u * 6u);
    // Two gestations make two points, and the curves have one row per point and generation,
    // however many runs the point has. The recorded generations are 0, 8, 16, 24, 32 and 40; the
    // last is a multiple of 8, so it adds no extra row.
    EXPECT_EQ(Lines(files[0][2]).size(), 1u + 2u * 6u);
    std::ostringstream header;
    // The header is written for a largest distance, so the 6 must match --max-distance above.
    WriteSpatialHeader(header, 6);
    EXPECT_EQ(Lines(files[0][1]).front() + "\n", header.str());
}

// A single run's spatial rows, generation by generation, are the core's
// measures of the world stepped by hand.
TEST(MeasuresProgram, SpatialRowsMeasureEachRecordedGeneration)
{
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "5", "--generations", "30", "--every", "7", "--csv",
                                  folder / "rows.csv", "--spatial", folder / "spatial.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    // The default parameters and the seed of the command, so this world must go through the same
    // generations as the program's.
    const auto world = RandomlyFilledWorld({}, 5);
    const PlannedRun run{0, 5, {}};
    std::ostringstream expected;
    WriteSpatialHeader(expected, DefaultMaxDistance);
    // Measures before stepping, so generation 0 is the world as it was filled. With every 7, the
    // recorded ones are 0, 7, 14, 21, 28 and also 30, because the last generation is kept even
    // when it is no multiple. The step after 30 is not measured.
    for (std::int32_t g = 0; g <= 30; ++g) {
        if (g % 7 == 0 || g == 30)
            WriteSpatialRow(expected, run,
                            {g, MeasureSpace(KindsOf(world->grids.CurrentView()), DefaultMaxDistance)},
                            DefaultMaxDistance);
        StepGeneration(*world);
    }
    EXPECT_EQ(ReadFile(folder / "spatial.csv"), expected.str());
}

// The point curves are the curves of the rows the batch wrote, point by point.
TEST(MeasuresProgram, PointCurvesAreThoseOfTheBatchsRows)
{
    // The expected curves are rebuilt from the CSV on disk alone, without simulating again, so the
    // two outputs of one batch are held against each other. Stopping at the sharks' extinction
    // lets runs end before generation 60, so a point may gather runs of different lengths.
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "30", "--runs", "4", "--shark-pop", "20,200", "--generations",
                                  "60", "--every", "5", "--stop-when", "sharks-extinct", "--csv",
                                  folder / "rows.csv", "--point-curves", folder / "curves.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const std::string rows = ReadFile(folder / "rows.csv");
    // The first line is the header, which is skipped by starting after its newline.
    std::vector<RecordedRun> runs = RunsFromRows(std::string_view(rows).substr(rows.find('\n') + 1));
    // Two shark populations with four runs each.
    ASSERT_EQ(runs.size(), 8u);
    std::ostringstream expected;
    WritePointCurvesHeader(expected);
    // The 4 and the 60 repeat --runs and --generations of the command and must change with them.
    CurveGatherer gatherer(4, 60, [&](const PlannedRun& first, const PointCurve& curve) {
        WritePointCurveRows(expected, first, curve);
    });
    for (RecordedRun& run : runs) gatherer.Add(run.start, run.samples.Gathered());
    // Must come before the comparison, so that the gathering is closed when expected is read.
    gatherer.Finish();
    EXPECT_EQ(ReadFile(folder / "curves.csv"), expected.str());
}

// The summary's time measures leave out the transient: a quarter of the
// run unless given.
TEST(MeasuresProgram, SummaryTimeMeasuresFollowTheTransient)
{
    const ScratchFolder folder;
    // Once without the option and once with 7. A quarter of 80 generations is 20, so the second
    // pass asks for a different cut from the default.
    for (const std::optional<std::int32_t> transient : {std::optional<std::int32_t>{}, std::optional(7)}) {
        std::vector<std::string> args{
            "--seed",           "2", "--generations", "80", "--summary", folder / "summary.csv", "--csv",
            folder / "rows.csv"};
        if (transient) args.insert(args.end(), {"--transient", std::to_string(*transient)});
        const auto outcome = RunWith(args);
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        const auto world = RandomlyFilledWorld({}, 2);
        RunSummary summary;
        // Records the same run directly, with the same transient and the core's own time measure.
        // The callback keeps no samples and returns true so that the run goes on to its end; the
        // result is what summary holds afterwards.
        RecordRun(
            *world, {.generations = 80, .transient = transient, .measureTime = MeasureTime},
            [](const Sample&) { return true; }, summary);
        std::ostringstream expected;
        WriteSummaryHeader(expected);
        WriteSummaryRow(expected, {0, 2, {}}, summary);
        EXPECT_EQ(ReadFile(folder / "summary.csv"), expected.str()) << transient.value_or(-1);
        // Both sides come from the same measuring code, so they would also agree if neither had
        // measured anything. This makes sure the fish measure is really there.
        EXPECT_TRUE(summary.time.fish);
    }
}

// The message is the part between the program's name and the "(see --help)" that closes the line.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

TEST(MeasuresProgram, BoundsThatLeaveNothingToMeasureAreOneLineAndNothingIsWritten)
{
    const ScratchFolder folder;
    // The bounds are tried at their edge: a transient of 50 is refused for 50 generations, since
    // it has to be shorter, and 51 is the first distance past half of 100. The second case gives
    // no --generations and is held against the default of 100.
    const Refusal cases[] = {
        {{"--generations", "50", "--transient", "50"},
         "--transient 50 leaves nothing of the run to measure: it must be shorter than --generations 50"},
        {{"--transient", "100"},
         "--transient 100 leaves nothing of the run to measure: it must be shorter than --generations 100"},
        {{"--transient", "-1"}, "--transient must not be negative, got '-1'"},
        {{"--max-distance", "51"}, "--max-distance 51 lies beyond half the ocean (100 x 100): at most 50"},
        {{"--max-distance", "0"}, "--max-distance must be at least 1, got '0'"},
        {{"--max-distance", "x"}, "--max-distance needs a 32-bit integer (-2147483648..2147483647), got 'x'"},
    };
    for (const auto& [given, message] : cases) {
        // Three outputs are named in every case, so the empty listing below speaks for all of
        // them. The folder is shared by the cases, so a file left by one would fail the later ones
        // too.
        std::vector<std::string> args{"--csv",     folder / "rows.csv",   "--summary", folder / "summary.csv",
                                      "--spatial", folder / "spatial.csv"};
        args.insert(args.end(), given.begin(), given.end());
        const auto outcome = RunWith(args);
        EXPECT_EQ(outcome.status, ExitBadInput) << message;
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + message + " (see --help)\n");
        EXPECT_TRUE(Listing(folder / "").empty()) << message;
    }
}

}  // namespace
}  // namespace pelik::runner
