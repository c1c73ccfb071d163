// Runs that measure as they go: the time measures in the summary over the
// generations after the transient, the spatial measures at each recorded
// generation, both as the measures of a world stepped by hand, and the same
// for every number of threads.

#include "experiment/batch_run.h"
#include "experiment/experiment.h"
#include "experiment/oscillations.h"
#include "experiment/settings_check.h"
#include "experiment/space_measures.h"
#include "sim/generation_step.h"
#include "tests/experiment/experiment_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace pelik::experiment {
namespace {

using testing::SteppedByHand;

// When no transient is given, the quarter is taken in whole generations and rounds down: 7 / 4
// gives 1. A given transient is used as it stands, so 10 is kept where the quarter would be 250.
TEST(MeasuredRuns, TheTransientIsAQuarterOfTheRunUnlessGivenAndShorterThanIt)
{
    EXPECT_EQ(TransientOf({.generations = 1000}), 250);
    EXPECT_EQ(TransientOf({.generations = 7}), 1);
    EXPECT_EQ(TransientOf({.generations = 1000, .transient = 10}), 10);
}

// The one check both front ends make, each naming the settings its own way.
TEST(MeasuredRuns, ATransientOrADistanceThatLeavesNothingToMeasureIsNamed)
{
    // The function turns an option's bare name into the words of the message, here "transient"
    // into "--transient", which is why the expected texts below carry the dashes.
    const SettingWords words{[](std::string_view option) { return "--" + std::string(option); }, "batch"};
    // The smallest ocean of the plan bounds the distance: 100 x 80 of a
    // sweep over the height.
    const auto problem = [&](Recording recording) {
        // Fresh settings for each case, so that nothing of one recording reaches the next.
        ExperimentSettings settings;
        settings.recording = recording;
        settings.values[5] = {100};
        settings.values[6] = {80, 200};
        return MeasuresProblem(settings, words);
    };
    EXPECT_EQ(problem({.generations = 1000}), "");
    // Both settings at their last allowed value: a transient of 999 leaves one generation of 1000
    // to measure, and 40 is half of 80, the shortest side in the sweep. The cases below go one
    // past each, to 1000 and 41.
    EXPECT_EQ(problem({.generations = 1000, .transient = 999, .maxDistance = 40}), "");
    EXPECT_EQ(
        problem({.generations = 1000, .transient = 1000}),
        "--transient 1000 leaves nothing of the run to measure: it must be shorter than --generations 1000");
    EXPECT_EQ(problem({.generations = 100, .transient = -1}), "--transient must not be negative, got -1");
    EXPECT_EQ(problem({.generations = 100, .maxDistance = 41}),
              "--max-distance 41 lies beyond half the ocean (100 x 80): at most 40");
    EXPECT_EQ(problem({.generations = 100, .maxDistance = 0}), "--max-distance must be at least 1, got 0");
}

// The counts from index first on. SteppedByHand puts generation g at index g, starting with
// generation 0, so first is also the first generation measured. A first past the end gives no
// counts.
std::vector<PopulationCount> CountsFrom(const std::vector<Sample>& samples, std::size_t first)
{
    std::vector<PopulationCount> counts;
    for (std::size_t k = first; k < samples.size(); ++k) counts.push_back(samples[k].count);
    return counts;
}

// Runs one world from the given seed and keeps only the summary; the samples handed to the
// callback are dropped.
RunSummary Recorded(const SimParams& params, std::uint32_t seed, const Recording& recording)
{
    const auto world = RandomlyFilledWorld(params, seed);
    RunSummary summary;
    RecordRun(
        *world, recording, [](const Sample&) { return true; }, summary);
    return summary;
}

TEST(MeasuredRuns, TheSummarysTimeMeasuresAreThoseOfTheGenerationsAfterTheTransient)
{
    const auto all = SteppedByHand({}, 5, 400);
    // The transient is 400 / 4 = 100, so the measures cover generations 100 to 400, 301 counts.
    // Only every 50th generation is recorded, yet the measures must match those of every
    // generation stepped by hand.
    const RunSummary summary = Recorded({}, 5, {.generations = 400, .every = 50, .measureTime = MeasureTime});
    EXPECT_EQ(summary.time, MeasureTime(CountsFrom(all, 100)));
    // Rules out that the equality above held between two empty measures.
    ASSERT_TRUE(summary.time.fish);
    const RunSummary given =
        Recorded({}, 5, {.generations = 400, .every = 50, .transient = 30, .measureTime = MeasureTime});
    EXPECT_EQ(given.time, MeasureTime(CountsFrom(all, 30)));
    // A different transient must give different measures, or the setting could be ignored
    // unnoticed.
    EXPECT_NE(given.time, summary.time);
    // Without a measurer, nothing is measured.
    EXPECT_EQ(Recorded({}, 5, {.generations = 400}).time, TimeMeasures{});
}

TEST(MeasuredRuns, ARunStoppedBeforeItsTransientEndsIsNotMeasured)
{
    // Sharks that starve at once stop a run at generation 1.
    const SimParams starving{.SharksStomachSize = 0};
    // The transient would be 100 / 4 = 25, and the run stops at generation 1, long before it.
    const RunSummary stopped = Recorded(
        starving, 9, {.generations = 100, .stop = StopWhen::SharksExtinct, .measureTime = MeasureTime});
    EXPECT_EQ(stopped.generationsRun, 1);
    EXPECT_EQ(stopped.time, TimeMeasures{});
    // Left to run, the fish are measured and the sharks, gone, are not.
    const RunSummary going = Recorded(starving, 9, {.generations = 100, .measureTime = MeasureTime});
    EXPECT_TRUE(going.time.fish);
    EXPECT_FALSE(going.time.sharks);
    EXPECT_FALSE(going.time.sharksLag);
}

// Two values in the sweep double the runs: Measuring(2, ...) plans four, numbered 0 to 3, and
// Measuring(4, ...) plans eight.
Experiment Measuring(std::int32_t runs, std::int32_t generations, std::int32_t every)
{
    SweepPlan plan = SweepPlan::Single(SimParams{}, 41, runs);
    plan.values[1] = {3, 6};
    return {plan,
            {.generations = generations, .every = every, .measureTime = MeasureTime, .spatial = true},
            nullptr};
}

TEST(MeasuredRuns, SpaceIsMeasuredAtEveryRecordedGenerationOfTheWorld)
{
    const Experiment experiment = Measuring(2, 45, 20);
    auto world = std::make_unique<OceanWorld>();
    const std::optional<RecordedRun> run = ComputeRun(experiment, 3, *world);
    ASSERT_TRUE(run);
    // The run's own parameters and seed, so that the world stepped by hand starts as run 3 did.
    const PlannedRun start = StartOfRun(experiment, 3);
    const auto byHand = RandomlyFilledWorld(start.params, start.seed);
    std::vector<SpatialSample> expected;
    // Measured before the step, so g = 0 is the world as filled. The last generation counts even
    // off the interval: 0, 20, 40 and 45.
    for (std::int32_t g = 0; g <= 45; ++g) {
        if (g % 20 == 0 || g == 45)
            expected.push_back({g, MeasureSpace(KindsOf(byHand->grids.CurrentView()), DefaultMaxDistance)});
        StepGeneration(*byHand);
    }
    EXPECT_EQ(run->spatial, expected);
    ASSERT_EQ(static_cast<std::int64_t>(run->spatial.size()), run->samples.Size());
    // The bound asked for reaches every row.
    Experiment farther = experiment;
    farther.recording.maxDistance = 30;
    const std::optional<RecordedRun> far = ComputeRun(farther, 3, *world);
    EXPECT_EQ(far->spatial.front().measures.maxDistance, 30);
    EXPECT_EQ(far->spatial.front().measures.fish.correlation.values.size(), 30u);
}

TEST(MeasuredRuns, EveryNumberOfThreadsMeasuresTheSame)
{
    const Experiment experiment = Measuring(4, 120, 30);
    std::map<std::int32_t, std::vector<RecordedRun>> byThreads;
    for (const std::int32_t threads : {1, 3, 8}) {
        std::vector<RecordedRun>& runs = byThreads[threads];
        // The callback appends without a lock, so this relies on the runs being handed over one at
        // a time. The comparison by index below also needs them in the same order for each number
        // of threads.
        ASSERT_TRUE(RunBatch(experiment, {0, 8, threads}, [&](RecordedRun&& run) {
            runs.push_back(std::move(run));
            return true;
        }));
    }
    for (const std::int32_t threads : {3, 8}) {
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(byThreads[threads][k].summary, byThreads[1][k].summary)
                << threads << " threads, run " << k;
            EXPECT_EQ(byThreads[threads][k].spatial, byThreads[1][k].spatial)
                << threads << " threads, run " << k;
        }
    }
    EXPECT_TRUE(byThreads[1][0].summary.time.fish);
}

}  // namespace
}  // namespace pelik::experiment
