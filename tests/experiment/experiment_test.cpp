// The pieces of an experiment: the values a swept option takes, how a plan
// numbers its runs, what a recorded run samples and sums, and its rows.

#include "experiment/experiment.h"
#include "experiment/csv_rows.h"
#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"
#include "experiment/sweep_values.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/experiment/experiment_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace pelik::experiment {
namespace {

using testing::FillingBuffer;
using testing::SteppedByHand;

TEST(SweepValues, ListsRangesAndTheirMixtureGiveTheirValuesInOrder)
{
    // The lowest 32-bit value is written -2147483647 - 1 because the literal 2147483648 does not
    // fit a 32-bit int before the minus applies. The last range steps through -1 to 2147483646;
    // its next value, 4294967293, lies past 32 bits and must end the list, not wrap round into it.
    const std::pair<const char*, std::vector<std::int32_t>> cases[] = {
        {"7", {7}},
        {"-2147483648", {-2147483647 - 1}},
        {"5,10,20", {5, 10, 20}},
        {"3,3", {3, 3}},
        {"1:2:9", {1, 3, 5, 7, 9}},
        {"1:2:8", {1, 3, 5, 7}},
        {"9:-3:0", {9, 6, 3, 0}},
        {"4:1:4", {4}},
        {"1,5:5:20,-1", {1, 5, 10, 15, 20, -1}},
        {"2147483646:1:2147483647", {2147483646, 2147483647}},
        {"-2147483648:2147483647:2147483647", {-2147483647 - 1, -1, 2147483646}},
    };
    for (const auto& [text, values] : cases) {
        const SweepValues parsed = ParseSweepValues(text);
        EXPECT_EQ(parsed.error, "") << text;
        EXPECT_EQ(parsed.values, values) << text;
    }
}

TEST(SweepValues, BadListsAndRangesSayWhatIsWrong)
{
    // The second text is a fragment the error must contain, not the whole message. A bad item
    // leaves no values at all, even when its neighbours are good, as in "5,". The range
    // 0:1:2000000 is well formed but would give 2000001 values, above the limit its message names.
    const std::pair<const char*, const char*> cases[] = {
        {"", "'"},
        {"5,", "''"},
        {",5", "''"},
        {"5;10", "'5;10'"},
        {"1:9", "FIRST:STEP:LAST"},
        {"1:0:9", "step"},
        {"9:1:1", "step"},
        {"1:-1:9", "step"},
        {"1:x:9", "three 32-bit integers"},
        {"1:1:2147483648", "three 32-bit integers"},
        {"0:1:2000000", "at most 1000000"},
        {"+5", "'+5'"},
    };
    for (const auto& [text, named] : cases) {
        const SweepValues parsed = ParseSweepValues(text);
        EXPECT_TRUE(parsed.values.empty()) << text;
        EXPECT_NE(parsed.error.find(named), std::string::npos) << text << ": " << parsed.error;
    }
}

// The indexes follow the order of the parameter table, so 1 is the fish gestation and 4 the
// stomach size. The seed is two below 2^32, which makes the second repetition use the largest
// 32-bit seed.
SweepPlan TwoByThree(std::int32_t repetitions)
{
    SweepPlan plan = SweepPlan::Single(SimParams{}, 4294967294u, repetitions);
    plan.values[1] = {3, 6};        // fish gestation
    plan.values[4] = {10, 20, 30};  // stomach size
    return plan;
}

// Points count like an odometer, the last parameter fastest; repetitions
// of a point are neighbours and use the seeds S, S+1, ..., wrapping.
TEST(SweepPlan, RunsAreNumberedPointByPointWithCommonSeeds)
{
    const SweepPlan plan = TwoByThree(2);
    ASSERT_EQ(plan.PointCount(), 6);
    ASSERT_EQ(plan.RunCount(), 12);
    const std::tuple<std::int32_t, std::uint32_t, std::int32_t, std::int32_t> expected[] = {
        {0, 4294967294u, 3, 10}, {1, 4294967295u, 3, 10}, {2, 4294967294u, 3, 20},  {3, 4294967295u, 3, 20},
        {4, 4294967294u, 3, 30}, {5, 4294967295u, 3, 30}, {6, 4294967294u, 6, 10},  {7, 4294967295u, 6, 10},
        {8, 4294967294u, 6, 20}, {9, 4294967295u, 6, 20}, {10, 4294967294u, 6, 30}, {11, 4294967295u, 6, 30},
    };
    // Run 7 shows the numbering: with two repetitions it is point 3, repetition 1. With three
    // stomach sizes, point 3 is gestation index 1 and stomach index 0, so 6 and 10, with the seed
    // 4294967294 + 1.
    for (const auto& [run, seed, gestation, stomach] : expected) {
        const PlannedRun start = RunOfPlan(plan, run);
        EXPECT_EQ(start.run, run);
        EXPECT_EQ(start.seed, seed) << run;
        EXPECT_EQ(start.params.FishGestation, gestation) << run;
        EXPECT_EQ(start.params.SharksStomachSize, stomach) << run;
        EXPECT_EQ(start.params.FishBeginPop, SimParams{}.FishBeginPop) << run;
    }
}

TEST(SweepPlan, CountsThatPassARunNumberStayWide)
{
    // One point repeated 2147483647 times just fits a 32-bit count. A second fish count doubles it
    // to 4294967294, which would turn negative if kept in 32 bits.
    SweepPlan plan = SweepPlan::Single(SimParams{}, 0, 2147483647);
    EXPECT_EQ(plan.RunCount(), 2147483647);
    plan.values[0] = {1, 2};
    EXPECT_GT(plan.RunCount(), 2147483647);
    // Lists of 1000 multiply fast: five make 10^15 points and seven make 10^21, beyond 64 bits.
    // The checks therefore ask only that the counts stay above the largest 32-bit number, not for
    // an exact product.
    for (auto& list : plan.values) list.assign(1000, 0);
    EXPECT_GT(plan.PointCount(), 2147483647);
    EXPECT_GT(plan.RunCount(), 2147483647);
}

// Fills a world from the seed, records it and returns the samples in order, leaving the totals in
// summary. The sink accepts every sample, so RecordRun has to report success. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value.
std::vector<Sample> Record(const SimParams& params, std::uint32_t seed, const Recording& recording,
                           RunSummary& summary)
{
    const auto world = RandomlyFilledWorld(params, seed);
    std::vector<Sample> samples;
    EXPECT_TRUE(RecordRun(
        *world, recording,
        [&](const Sample& s) {
            samples.push_back(s);
            return true;
        },
        summary));
    return samples;
}

TEST(RecordRun, SamplesTheFirstEveryNthAndTheLastGeneration)
{
    const auto all = SteppedByHand({}, 3, 23);
    // With 5, the samples are generations 0, 5, 10, 15, 20 and 23, the last added though it is no
    // multiple. With 23 the last generation is also a multiple and must appear only once, and with
    // 40 just the first and the last are left.
    for (const std::int32_t every : {1, 5, 23, 40}) {
        SCOPED_TRACE(every);
        RunSummary summary;
        const auto samples = Record({}, 3, {.generations = 23, .every = every}, summary);
        std::vector<Sample> expected;
        for (const Sample& s : all) {
            if (s.generation % every == 0 || s.generation == 23) expected.push_back(s);
        }
        EXPECT_EQ(samples, expected);
        EXPECT_EQ(summary.generationsRun, 23);
    }
}

TEST(RecordRun, StopsAtTheFirstGenerationWhereTheKindIsGone)
{
    // Sharks that starve at once: none are left after the first step.
    const SimParams starving{.SharksStomachSize = 0};
    const auto all = SteppedByHand(starving, 9, 30);
    // These hold the premise of the test: sharks at generation 0, none at generation 1. Without
    // them the expectations below would say nothing about stopping.
    ASSERT_GT(all[0].count.sharks, 0);
    ASSERT_EQ(all[1].count.sharks, 0);
    for (const StopWhen stop : {StopWhen::SharksExtinct, StopWhen::EitherExtinct}) {
        RunSummary summary;
        const auto samples = Record(starving, 9, {.generations = 30, .every = 10, .stop = stop}, summary);
        // Generation 1 is no multiple of 10, yet it is sampled, because the generation that ends a
        // run counts as its last.
        EXPECT_EQ(samples, (std::vector<Sample>{all[0], all[1]}));
        EXPECT_EQ(summary.generationsRun, 1);
        EXPECT_EQ(summary.sharksExtinct, 1);
        EXPECT_EQ(summary.fishExtinct, std::nullopt);
    }
    RunSummary summary;
    // Waiting for the fish instead, the run goes on past the sharks' end to generation 30. The
    // summary still notes that the sharks died out at generation 1, whatever the stop condition.
    const auto samples =
        Record(starving, 9, {.generations = 30, .every = 10, .stop = StopWhen::FishExtinct}, summary);
    EXPECT_EQ(samples.back(), all[30]);
    EXPECT_EQ(summary.sharksExtinct, 1);
}

TEST(RecordRun, NoFishAtTheStartStopsBeforeAnyStep)
{
    RunSummary summary;
    // The stop condition has to be tested on the starting ocean too. An extinction at generation 0
    // is recorded as 0, which differs from an empty value, meaning the fish never died out.
    const auto samples =
        Record({.FishBeginPop = 0}, 1, {.generations = 10, .stop = StopWhen::FishExtinct}, summary);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].generation, 0);
    EXPECT_EQ(summary.generationsRun, 0);
    EXPECT_EQ(summary.fishExtinct, 0);
}

// Every front end reads the stop conditions' words from one table: each
// word names its condition and back, and the list in messages is in order.
TEST(StopWords, EachWordNamesItsConditionAndTheListReadsInOrder)
{
    for (const StopWord& entry : StopWords) {
        SCOPED_TRACE(entry.word);
        EXPECT_EQ(StopWhenNamed(entry.word), entry.stop);
        EXPECT_EQ(WordOf(entry.stop), entry.word);
    }
    // Near misses: a capital letter, a trailing space and parts of real words. Only an exact match
    // may name a condition.
    for (const char* unknown : {"", "Never", "fish", "fish-extinct ", "either"})
        EXPECT_FALSE(StopWhenNamed(unknown)) << unknown;
    EXPECT_EQ(StopWordList(), "never, fish-extinct, sharks-extinct or either-extinct");
    EXPECT_EQ(StopWordList("'"), "'never', 'fish-extinct', 'sharks-extinct' or 'either-extinct'");
    EXPECT_EQ(WordOf(Recording{}.stop), "never");
}

TEST(RecordRun, SummaryCoversEveryGenerationSampledOrNot)
{
    const auto all = SteppedByHand({}, 21, 60);
    RunSummary summary;
    // Only generations 0, 25, 50 and 60 are sampled here, and the samples are dropped. The summary
    // has to match totals worked out over all the generations stepped by hand.
    Record({}, 21, {.generations = 60, .every = 25}, summary);
    // Least and most start from generation 0's counts; starting from zero would pin the minimum at
    // 0.
    RunSummary expected{.generationsRun = 60, .least = all[0].count, .most = all[0].count};
    for (const Sample& s : all) {
        expected.least = {std::min(expected.least.fish, s.count.fish),
                          std::min(expected.least.sharks, s.count.sharks)};
        expected.most = {std::max(expected.most.fish, s.count.fish),
                         std::max(expected.most.sharks, s.count.sharks)};
        expected.fishSum += s.count.fish;
        expected.sharksSum += s.count.sharks;
        // The second half of the condition keeps the first generation without sharks, where a
        // later one would otherwise overwrite it.
        if (s.count.sharks == 0 && !expected.sharksExtinct) expected.sharksExtinct = s.generation;
        if (s.count.fish == 0 && !expected.fishExtinct) expected.fishExtinct = s.generation;
    }
    // Sixty steps give 61 counted generations, as generation 0 is counted as well. This is the
    // divisor for the means.
    expected.generationsCounted = 61;
    EXPECT_EQ(summary, expected);
}

TEST(RecordRun, ARefusedSampleStopsTheRun)
{
    const auto world = RandomlyFilledWorld({}, 2);
    RunSummary summary;
    int taken = 0;
    // The sink refuses its fourth sample. Those are generations 0 to 3, so the world must stand at
    // iteration 3, with no further step taken after the refusal.
    EXPECT_FALSE(RecordRun(
        *world, {.generations = 50}, [&](const Sample&) { return ++taken < 4; }, summary));
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(world->Iterations, 3);
}

TEST(Experiment, RandomlyFilledWorldHoldsTheParametersAndTheFill)
{
    const SimParams params{.FishBeginPop = 400, .SharksBeginPop = 0};
    const auto world = RandomlyFilledWorld(params, 9);
    EXPECT_EQ(world->params, params);
    EXPECT_EQ(world->Iterations, 0);
    const PopulationCount count = CountPopulation(*world);
    // About 392 different cells are expected, 10000 * (1 - exp(-0.04)), so 300 leaves a wide
    // margin. With no sharks put in, no fish is overwritten afterwards.
    EXPECT_GT(count.fish, 300);  // 400 draws over 10,000 cells rarely collide
    EXPECT_EQ(count.sharks, 0);
}

TEST(Experiment, DrawnOceanReplacesTheFillsOfEveryRun)
{
    auto drawn = std::make_shared<OceanGrid>();
    (*drawn)[3][4] = {Fish, 2, 0};
    (*drawn)[50][50] = {Shark, 0, 9};
    const Experiment experiment{SweepPlan::Single(SimParams{}, 8, 3), {.generations = 0}, drawn};
    for (std::int32_t run = 0; run < 3; ++run) {
        const PlannedRun start = RunOfPlan(experiment.plan, run);
        const auto world = InitialWorld(experiment, start);
        EXPECT_TRUE(ToGrid(world->grids.CurrentView()) == *drawn);
        // Priorities and the engine still come from the run's seed.
        auto seeded = std::make_unique<OceanWorld>();
        // A world initialized from the same seed, without any fill, is the reference. The engines
        // can only be equal if the drawn ocean's world made no placement draws, which would have
        // moved its engine on.
        InitializeOcean(*seeded, start.seed);
        EXPECT_TRUE(world->priorities == seeded->priorities);
        EXPECT_TRUE(world->random == seeded->random);
    }
}

// Rows that cannot be written end the run: going on would spend a long run
// on lost rows.
TEST(Experiment, RunStopsAtTheFirstFailedRow)
{
    auto world = RandomlyFilledWorld(SimParams{}, 3);
    FillingBuffer buffer(200);
    std::ostream csv(&buffer);
    RunSummary summary;
    const PlannedRun start{0, 3, SimParams{}};
    EXPECT_FALSE(RecordRun(
        *world, {.generations = 1000},
        [&](const Sample& sample) {
            WriteRow(csv, start, sample);
            // A failed write leaves the stream in a failed state, which converts to false.
            // Returned from the sink, it makes RecordRun stop and return false.
            return static_cast<bool>(csv);
        },
        summary));
    // The bound is far below the 1000 generations asked for, so a run that ignored the failed rows
    // would break it.
    EXPECT_LT(world->Iterations, 100) << "the run went on after its rows were lost";
}

TEST(CsvRows, RowsAndSummariesNameTheirRunSeedAndParameters)
{
    // Values at the ends of their types show that each column prints with the right sign: the seed
    // would read -1 if written as a signed number, while the fish count really is -1.
    const PlannedRun run{5,
                         4294967295u,
                         {.FishBeginPop = -1,
                          .FishGestation = 2,
                          .SharksBeginPop = 3,
                          .SharksGestation = 4,
                          .SharksStomachSize = 2147483647,
                          .Width = 7,
                          .Height = 65535}};
    std::ostringstream rows;
    WriteRowsHeader(rows);
    WriteRow(rows, run, {12, {7000, 0}});
    EXPECT_EQ(rows.str(),
              "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,"
              "generation,fish,"
              "sharks\n"
              "5,4294967295,-1,2,3,4,2147483647,7,65535,12,7000,0\n");
    std::ostringstream summaries;
    WriteSummaryHeader(summaries);
    // The means come from the sums: 20001 / 3 is 6667 and 9 / 3 is 3. The fish never died out, so
    // fish_extinct is the empty field between the two 12s.
    WriteSummaryRow(summaries, run,
                    {.generationsRun = 12,
                     .sharksExtinct = 12,
                     .least = {6000, 0},
                     .most = {7000, 9},
                     .fishSum = 20001,
                     .sharksSum = 9,
                     .generationsCounted = 3,
                     .time = {.fish = KindTimeMeasures{6500.25, 12.5, 12.5 / 6500.25, 40, 1e6},
                              .sharks = KindTimeMeasures{3, 0, 0, std::nullopt, std::nullopt}}});
    // The time measures with six decimals, empty where nothing was measured:
    // the sharks did not swing, so they have no period and no lag.
    EXPECT_EQ(
        summaries.str(),
        "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,generations,"
        "fish_extinct,sharks_extinct,fish_min,fish_max,fish_mean,sharks_min,sharks_max,sharks_mean,fish_late_"
        "mean,"
        "fish_late_sd,fish_cv,fish_period,fish_power,sharks_late_mean,sharks_late_sd,sharks_cv,sharks_period,"
        "sharks_power,sharks_lag,lag_correlation\n"
        "5,4294967295,-1,2,3,4,2147483647,7,65535,12,,12,6000,7000,6667.000000,0,9,3.000000,6500.250000,12."
        "500000,"
        "0.001923,40.000000,1000000.000000,3.000000,0.000000,0.000000,,,,\n");
    // Only the lag and its correlation are set, so the ten time measures before them stay empty.
    // The lag is written as a whole number, the correlation with six decimals.
    std::ostringstream lagged;
    WriteSummaryRow(lagged, run, {.time = {.sharksLag = -3, .lagCorrelation = 0.5}});
    EXPECT_TRUE(lagged.str().ends_with(",,,,,,,,,,,-3,0.500000\n")) << lagged.str();
}

// A drawn ocean was not filled, so its rows claim no fill counts; the
// other parameters still steer the run and are written.
TEST(CsvRows, RunsFromADrawnOceanLeaveTheFillCountsEmpty)
{
    // The fill counts are set to 150 and 90 on purpose: the rows below must leave those two
    // columns empty because of the drawn flag, not because the values are missing.
    PlannedRun run{2, 9, {.FishBeginPop = 150, .FishGestation = 3, .SharksBeginPop = 90}};
    run.drawn = true;
    std::ostringstream rows;
    WriteRow(rows, run, {0, {2, 1}});
    EXPECT_EQ(rows.str(), "2,9,,3,,10,10,100,100,0,2,1\n");
    std::ostringstream summaries;
    WriteSummaryRow(summaries, run,
                    {.least = {2, 1}, .most = {2, 1}, .fishSum = 2, .sharksSum = 1, .generationsCounted = 1});
    EXPECT_EQ(summaries.str(), "2,9,,3,,10,10,100,100,0,,,2,2,2.000000,1,1,1.000000,,,,,,,,,,,,\n");
    const Experiment drawn{SweepPlan::Single(SimParams{}, 8, 3), {}, std::make_shared<OceanGrid>()};
    // The flag depends on whether the experiment holds a drawn grid; the two experiments have the
    // same plan and differ only in that pointer.
    EXPECT_TRUE(StartOfRun(drawn, 1).drawn);
    EXPECT_FALSE(StartOfRun({SweepPlan::Single(SimParams{}, 8, 3), {}, nullptr}, 1).drawn);
}

TEST(CsvRows, MeansHaveSixDecimalsRoundedHalfUp)
{
    // 1 / 2000000 is exactly half of the last decimal and rounds up, while 1 / 2000001 falls just
    // short and gives zero. 1999999 / 2000000 is 0.9999995, whose rounding must carry into the
    // whole part. In the last case the sum times 10^6 would pass 64 bits, so it cannot simply be
    // scaled before dividing.
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {0, 1, "0.000000"},
        {10, 4, "2.500000"},
        {2, 3, "0.666667"},
        {1, 3, "0.333333"},
        {1999999, 2000000, "1.000000"},
        {1, 2000000, "0.000001"},
        {1, 2000001, "0.000000"},
        {21474836470000, 2147483647, "10000.000000"},
    };
    for (const auto& [sum, count, text] : cases)
        EXPECT_EQ(ExactMean(sum, count), text) << sum << "/" << count;
}

}  // namespace
}  // namespace pelik::experiment
