// What each point found: the statistics against values worked out by
// hand, the gathering of runs into points, and the rows' text.

#include "experiment/point_summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

// The ends of the Wilson score interval, (p + z²/2n ± z √(p(1-p)/n + z²/4n²)) / (1 + z²/n),
// worked out apart from the program.
TEST(PointSummary, WilsonIntervalsOfKnownShares)
{
    const std::tuple<std::int64_t, std::int64_t, const char*, const char*> cases[] = {
        {0, 1, "0.000000", "0.793451"},   {1, 1, "0.206549", "1.000000"},     {0, 2, "0.000000", "0.657620"},
        {1, 2, "0.094531", "0.905469"},   {5, 10, "0.236593", "0.763407"},    {1, 10, "0.017876", "0.404150"},
        {0, 100, "0.000000", "0.036993"}, {100, 100, "0.963007", "1.000000"},
    };
    for (const auto& [hits, trials, low, high] : cases) {
        SCOPED_TRACE(::testing::Message() << hits << " of " << trials);
        const Interval interval = WilsonInterval(hits, trials);
        EXPECT_EQ(SixDecimals(interval.low), low);
        EXPECT_EQ(SixDecimals(interval.high), high);
    }
}

// numpy.quantile's default (linear) on the same values.
TEST(PointSummary, QuantilesInterpolateBetweenOrderStatistics)
{
    const std::vector<double> one{7};
    const std::vector<double> two{10, 20};
    const std::vector<double> five{1, 2, 3, 4, 100};
    const std::vector<double> four{3, 5, 9, 14};
    const std::tuple<const std::vector<double>*, double, double> cases[] = {
        {&one, 0.25, 7},    {&one, 0.5, 7},   {&two, 0.25, 12.5},  {&two, 0.5, 15},
        {&two, 0.75, 17.5}, {&five, 0.25, 2}, {&five, 0.5, 3},     {&five, 0.75, 4},
        {&four, 0.25, 4.5}, {&four, 0.5, 7},  {&four, 0.75, 10.25}};
    for (const auto& [values, q, expected] : cases) EXPECT_DOUBLE_EQ(Quantile(*values, q), expected) << q;
}

TEST(PointSummary, SixDecimalsRoundAndNeverUseALocale)
{
    EXPECT_EQ(SixDecimals(0), "0.000000");
    EXPECT_EQ(SixDecimals(2.0 / 3.0), "0.666667");
    EXPECT_EQ(SixDecimals(1634.9047619047619), "1634.904762");
    EXPECT_EQ(SixDecimals(12345678.5), "12345678.500000");
}

RunSummary Ran(std::int64_t fishSum, std::int64_t sharksSum, std::int64_t generations,
               std::optional<std::int32_t> fishExtinct, std::optional<std::int32_t> sharksExtinct)
{
    return {.fishExtinct = fishExtinct,
            .sharksExtinct = sharksExtinct,
            .fishSum = fishSum,
            .sharksSum = sharksSum,
            .generationsCounted = generations};
}

// Runs arrive in run order; a point is told once its last run is in, with
// the runs of a continued batch's first point that were computed.
TEST(PointSummary, RunsAreGatheredPointByPoint)
{
    std::vector<PointRuns> points;
    PointGatherer gatherer(3, [&points](const PointRuns& point) { points.push_back(point); });
    gatherer.Finish();
    EXPECT_TRUE(points.empty());
    for (std::int32_t run = 4; run < 9; ++run) {
        PlannedRun start{run, 0, {.FishGestation = run / 3}};
        gatherer.Add(start,
                     Ran(run, 0, 1, run % 2 == 0 ? std::optional(run * 10) : std::nullopt, std::nullopt));
    }
    EXPECT_EQ(points.size(), 1u);
    gatherer.Finish();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].point, 1);
    EXPECT_EQ(points[0].first.run, 4);
    EXPECT_EQ(points[0].fishMeans, (std::vector<double>{4, 5}));
    EXPECT_EQ(points[0].fishExtinct, (std::vector<std::int32_t>{40}));
    EXPECT_EQ(points[1].point, 2);
    EXPECT_EQ(points[1].first.params.FishGestation, 2);
    EXPECT_EQ(points[1].fishMeans, (std::vector<double>{6, 7, 8}));
    EXPECT_EQ(points[1].fishExtinct, (std::vector<std::int32_t>{60, 80}));
}

// Four runs of one point: fish mean counts 10, 20, 30, 40 (sd 12.909944),
// fish dead in two runs at generations 7 and 3, sharks in none; one run
// alone has no standard deviation.
TEST(PointSummary, RowsHoldEachKindsMeansSharesAndQuartiles)
{
    std::ostringstream csv;
    WritePointSummaryHeader(csv);
    PointGatherer gatherer(4, [&csv](const PointRuns& point) { WritePointSummaryRow(csv, point); });
    const RunSummary runs[] = {Ran(100, 5, 10, 7, std::nullopt), Ran(40, 3, 2, std::nullopt, std::nullopt),
                               Ran(90, 10, 3, 3, std::nullopt), Ran(160, 8, 4, std::nullopt, std::nullopt),
                               Ran(7, 0, 1, std::nullopt, 0)};
    for (std::int32_t run = 0; run < 5; ++run) {
        PlannedRun start{run, 1, {.SharksStomachSize = 2 + run / 4}};
        start.drawn = run == 4;
        gatherer.Add(start, runs[run]);
    }
    gatherer.Finish();
    EXPECT_EQ(
        csv.str(),
        "point,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,runs,fish_mean,"
        "fish_sd,"
        "fish_extinct_share,fish_extinct_low,fish_extinct_high,fish_extinct_q1,fish_extinct_median,"
        "fish_extinct_q3,sharks_mean,sharks_sd,sharks_extinct_share,sharks_extinct_low,sharks_extinct_high,"
        "sharks_extinct_q1,sharks_extinct_median,sharks_extinct_q3\n"
        "0,150,5,90,10,2,100,100,4,25.000000,12.909944,0.500000,0.150039,0.849961,4.000000,5.000000,6.000000,"
        "1.833333,1.178511,0.000000,0.000000,0.489891,,,\n"
        "1,,5,,10,3,100,100,1,7.000000,,0.000000,0.000000,0.793451,,,,0.000000,,1.000000,0.206549,1.000000,"
        "0.000000,0.000000,0.000000\n");
}

}  // namespace
}  // namespace pelik::experiment
