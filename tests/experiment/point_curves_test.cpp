// Statistics across runs, generation by generation: against values worked
// out by hand, with runs that stop early, gathered point by point, and as
// the rows of --point-curves.

#include "experiment/point_curves.h"
#include "experiment/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

PlottedRun RunOf(std::int32_t run, std::int64_t point,
                 std::vector<std::pair<std::int32_t, std::int32_t>> counts, std::int32_t first = 0,
                 std::int32_t every = 1)
{
    PlottedRun plotted{run, static_cast<std::uint32_t>(run), point, {}};
    std::int32_t generation = first;
    for (const auto& [fish, sharks] : counts) {
        plotted.samples.push_back({generation, {fish, sharks}});
        generation += every;
    }
    return plotted;
}

TEST(PointCurves, EachGenerationsSpreadOverTheRunsStillGoing)
{
    // The third run stops after generation 1 (its last sample, as
    // --stop-when records it, is its own).
    const std::vector<PlottedRun> runs{RunOf(0, 0, {{10, 1}, {20, 2}, {30, 3}}),
                                       RunOf(1, 0, {{14, 5}, {28, 6}, {31, 9}}),
                                       RunOf(2, 0, {{30, 0}, {12, 0}})};
    const PointCurve curve = CurveOf(runs, 2);
    EXPECT_EQ(curve.runs, 3);
    EXPECT_EQ(curve.stoppedEarly, 1);
    ASSERT_EQ(curve.steps.size(), 3u);
    const PointStep& first = curve.steps[0];
    EXPECT_EQ(first.generation, 0);
    EXPECT_EQ(first.going, 3);
    // 10, 14, 30: mean 18, sample sd 10.583005, quartiles at (n - 1) q.
    const Spread& fish = first.kinds[0];
    EXPECT_DOUBLE_EQ(fish.mean, 18);
    EXPECT_NEAR(*fish.sd, std::sqrt(112.0), 1e-12);
    EXPECT_DOUBLE_EQ(fish.lower, 12);
    EXPECT_DOUBLE_EQ(fish.median, 14);
    EXPECT_DOUBLE_EQ(fish.upper, 22);
    // Two runs go on to generation 2: 3 and 9 sharks.
    const PointStep& last = curve.steps[2];
    EXPECT_EQ(last.going, 2);
    const Spread& sharks = last.kinds[1];
    EXPECT_DOUBLE_EQ(sharks.mean, 6);
    EXPECT_NEAR(*sharks.sd, std::sqrt(18.0), 1e-12);
    EXPECT_DOUBLE_EQ(sharks.lower, 4.5);
    EXPECT_DOUBLE_EQ(sharks.median, 6);
    EXPECT_DOUBLE_EQ(sharks.upper, 7.5);
}

TEST(PointCurves, OneRunHasNoSpreadAndTheLongestRunNamesTheGenerations)
{
    const std::vector<PlottedRun> one{RunOf(0, 0, {{5, 1}, {6, 2}})};
    const PointCurve alone = CurveOf(one, 1);
    EXPECT_FALSE(alone.steps[1].kinds[0].sd);
    EXPECT_DOUBLE_EQ(alone.steps[1].kinds[0].median, 6);
    // A run stopped at generation 3 of every 5 records 3, which its
    // fellows do not: the curve keeps to the longest run's generations.
    const std::vector<PlottedRun> runs{RunOf(0, 0, {{1, 1}, {2, 2}}, 0, 5),
                                       RunOf(1, 0, {{4, 4}, {8, 8}, {9, 9}}, 0, 5)};
    std::vector<PlottedRun> stopped = runs;
    stopped[0].samples.push_back({7, {3, 3}});
    const PointCurve curve = CurveOf(stopped, 10);
    std::vector<std::int32_t> generations;
    for (const PointStep& step : curve.steps) generations.push_back(step.generation);
    EXPECT_EQ(generations, (std::vector<std::int32_t>{0, 5, 10}));
    EXPECT_EQ(curve.steps[2].going, 1);
}

TEST(PointCurves, TheGathererTellsEachPointOnceItsRunsAreIn)
{
    std::vector<std::pair<std::int32_t, PointCurve>> told;
    CurveGatherer gatherer(
        2, 1, [&](const PlannedRun& first, const PointCurve& curve) { told.emplace_back(first.run, curve); });
    // A continued batch: its first point has only its second run here.
    for (std::int32_t run = 3; run < 8; ++run) {
        PlannedRun start{run, static_cast<std::uint32_t>(run), SimParams{}};
        gatherer.Add(start, {{0, {run, 1}}, {1, {2 * run, 1}}});
        EXPECT_EQ(told.size(), static_cast<std::size_t>(run / 2 - 1)) << run;
    }
    gatherer.Finish();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].first, 3);
    EXPECT_EQ(told[0].second.point, 1);
    EXPECT_EQ(told[0].second.runs, 1);
    EXPECT_EQ(told[1].first, 4);
    EXPECT_EQ(told[1].second.runs, 2);
    EXPECT_DOUBLE_EQ(told[1].second.steps[1].kinds[0].mean, 9);  // runs 4 and 5: 8 and 10
    EXPECT_EQ(told[2].second.runs, 2);
    gatherer.Finish();
    EXPECT_EQ(told.size(), 3u);
}

TEST(PointCurves, RowsNameThePointItsParametersAndTheStatistics)
{
    std::ostringstream csv;
    WritePointCurvesHeader(csv);
    PlannedRun first{4, 9, SimParams{}};
    first.params.FishGestation = 3;
    const std::vector<PlottedRun> runs{RunOf(4, 2, {{10, 4}, {11, 0}}), RunOf(5, 2, {{20, 6}})};
    WritePointCurveRows(csv, first, CurveOf(runs, 1));
    EXPECT_EQ(csv.str(),
              "point,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,generation,"
              "runs,going,"
              "fish_"
              "mean,"
              "fish_sd,fish_q1,fish_median,fish_q3,sharks_mean,sharks_sd,sharks_q1,sharks_median,sharks_q3\n"
              "2,150,3,90,10,10,100,100,0,2,2,15.000000,7.071068,12.500000,15.000000,17.500000,5.000000,1."
              "414214,4.500000,"
              "5.000000,5.500000\n"
              "2,150,3,90,10,10,100,100,1,2,1,11.000000,,11.000000,11.000000,11.000000,0.000000,,0.000000,0."
              "000000,0."
              "000000\n");
    // A run from a drawn ocean leaves the fill counts empty, as its rows do.
    PlannedRun drawn = first;
    drawn.drawn = true;
    std::ostringstream rows;
    WritePointCurveRows(rows, drawn, CurveOf(runs, 1));
    EXPECT_EQ(rows.str().substr(0, 12), "2,,3,,10,10,");
}

}  // namespace
}  // namespace pelik::experiment
