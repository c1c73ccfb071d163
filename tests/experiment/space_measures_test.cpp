// The spatial measures: on hand-made oceans whose answers are worked out by
// hand (a patch over the torus's corner, stripes, a checkerboard), and on
// random oceans of many sizes against the plain implementation beside them.

#include "experiment/space_measures.h"
#include "experiment/pair_correlation.h"
#include "experiment/patches.h"
#include "experiment/statistics.h"
#include "plain_space_measures.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

using testing::Drawn;
using testing::Made;
using testing::RandomOcean;

TEST(Patches, CellsAcrossTheTorussCornerAreOnePatch)
{
    const KindGrid corners = Drawn({"F....F",  //
                                    "......",  //
                                    "......",  //
                                    "..S...",  //
                                    "F....F"});
    const Patches patches = PatchesOf(corners);
    EXPECT_EQ(patches.fish.sizes, (std::vector<std::int64_t>{4}));
    EXPECT_EQ(patches.sharks.sizes, (std::vector<std::int64_t>{1}));
    // Corner to corner only: the cell at the far end of the diagonal.
    const KindGrid diagonal = Drawn({"F.....",  //
                                     "......",  //
                                     "......",  //
                                     ".....F"});
    EXPECT_EQ(PatchesOf(diagonal).fish.sizes, (std::vector<std::int64_t>{2}));
    const KindGrid apart = Drawn({"F.....",  //
                                  "......",  //
                                  "....F.",  //
                                  "......"});
    EXPECT_EQ(PatchesOf(apart).fish.sizes, (std::vector<std::int64_t>{1, 1}));
}

TEST(Patches, StripesAreOnePatchEachAndTouchingKindsStayApart)
{
    // Stripes two columns wide, each closed on itself down the wrapped column.
    const KindGrid stripes =
        Made(12, 7, [](std::int32_t x, std::int32_t) -> std::uint8_t { return x % 4 < 2; });
    EXPECT_EQ(PatchesOf(stripes).fish.sizes, (std::vector<std::int64_t>{14, 14, 14}));
    // Rows of fish and sharks in turn: each touches the other kind only.
    const KindGrid rows =
        Made(9, 6, [](std::int32_t, std::int32_t y) -> std::uint8_t { return y % 2 == 0 ? 1 : 2; });
    const Patches turns = PatchesOf(rows);
    EXPECT_EQ(turns.fish.sizes, (std::vector<std::int64_t>{9, 9, 9}));
    EXPECT_EQ(turns.sharks.sizes, (std::vector<std::int64_t>{9, 9, 9}));
    // A diagonal stripe wraps round into one patch.
    const KindGrid diagonal =
        Made(8, 8, [](std::int32_t x, std::int32_t y) -> std::uint8_t { return (x + y) % 8 == 0; });
    EXPECT_EQ(PatchesOf(diagonal).fish.sizes, (std::vector<std::int64_t>{8}));
}

TEST(Patches, ACheckerboardIsOnePatchOfEachKindAndEveryFishIsBesideASharks)
{
    const KindGrid board =
        Made(8, 6, [](std::int32_t x, std::int32_t y) -> std::uint8_t { return (x + y) % 2 == 0 ? 1 : 2; });
    const Patches patches = PatchesOf(board);
    EXPECT_EQ(patches.fish.sizes, (std::vector<std::int64_t>{24}));
    EXPECT_EQ(patches.sharks.sizes, (std::vector<std::int64_t>{24}));
    const FishBesideSharks beside = FishBesideSharksOf(board);
    EXPECT_EQ(beside.fish, 24);
    EXPECT_EQ(beside.besideSharks, 24);
}

TEST(Patches, FishBesideSharksCountsEveryNeighbourAcrossTheEdges)
{
    const KindGrid ocean = Drawn({"F...F",  //
                                  ".....",  //
                                  "..F..",  //
                                  ".....",  //
                                  "S...F"});
    // The shark at (0, 4) touches (0, 0), (4, 0) and (4, 4) across the edges; (2, 2) is alone.
    const FishBesideSharks beside = FishBesideSharksOf(ocean);
    EXPECT_EQ(beside.fish, 4);
    EXPECT_EQ(beside.besideSharks, 3);
}

TEST(Patches, EmptyAndFullOceans)
{
    const KindGrid empty = Made(5, 4, [](std::int32_t, std::int32_t) -> std::uint8_t { return 0; });
    EXPECT_TRUE(PatchesOf(empty).fish.sizes.empty());
    EXPECT_EQ(FishBesideSharksOf(empty).fish, 0);
    const KindGrid full = Made(5, 4, [](std::int32_t, std::int32_t) -> std::uint8_t { return 1; });
    EXPECT_EQ(PatchesOf(full).fish.sizes, (std::vector<std::int64_t>{20}));
}

// Sizes with wrapped neighbours that repeat (1 and 2 wide), odd, tall and wide ones.
const std::pair<std::int32_t, std::int32_t> Sizes[] = {{1, 1},   {1, 50},    {50, 1},   {2, 2},
                                                       {2, 7},   {3, 3},     {7, 13},   {13, 7},
                                                       {64, 64}, {100, 100}, {101, 99}, {250, 40}};

TEST(Patches, RandomOceansOfManySizesAgreeWithFlooding)
{
    std::uint32_t seed = 1;
    for (const auto& [width, height] : Sizes) {
        for (const double fish : {0.2, 0.45, 0.7}) {
            const KindGrid ocean = RandomOcean(width, height, fish, 0.15, seed++);
            SCOPED_TRACE(::testing::Message() << width << " x " << height << ", fish " << fish);
            const Patches patches = PatchesOf(ocean);
            EXPECT_EQ(patches.fish.sizes, testing::PlainPatchSizes(ocean, 1));
            EXPECT_EQ(patches.sharks.sizes, testing::PlainPatchSizes(ocean, 2));
            EXPECT_EQ(FishBesideSharksOf(ocean).besideSharks, testing::PlainFishBesideSharks(ocean));
        }
    }
}

TEST(PairCorrelation, PairsOfRandomOceansAgreeWithEveryRingPosition)
{
    std::uint32_t seed = 100;
    for (const auto& [width, height] : Sizes) {
        if (width * height > 4000) continue;  // the plain count is slow
        const KindGrid ocean = RandomOcean(width, height, 0.4, 0.2, seed++);
        const std::int32_t bound = LargestDistance(ocean);
        SCOPED_TRACE(::testing::Message() << width << " x " << height << ", up to " << bound);
        for (const std::uint8_t kind : {std::uint8_t{1}, std::uint8_t{2}})
            EXPECT_EQ(PairCounts(ocean, kind, bound), testing::PlainPairCounts(ocean, kind, bound));
    }
    const KindGrid large = RandomOcean(100, 100, 0.4, 0.2, 7);
    EXPECT_EQ(PairCounts(large, 1, 12), testing::PlainPairCounts(large, 1, 12));
}

// Bounds past what a byte holds take wider counts: both ways agree with
// the pairs counted one by one.
TEST(PairCorrelation, LargeBoundsOnSparseOceans)
{
    const KindGrid sparse = RandomOcean(300, 262, 0.003, 0.002, 5);
    for (const std::int32_t bound : {127, 128, 131}) {
        SCOPED_TRACE(bound);
        EXPECT_EQ(PairCounts(sparse, 1, bound), testing::SparsePairCounts(sparse, 1, bound));
    }
}

// Stripes of width w and period p across x: C(r) from the share of
// columns f(d) that hold the kind at x and at x + d, over the ring's
// 8r positions (2r + 1 on each of its left and right sides, 2r - 1 on the
// top and on the bottom).
double StripeCorrelation(std::int32_t width, std::int32_t period, std::int32_t r)
{
    const auto f = [&](std::int32_t d) {
        std::int32_t both = 0;
        for (std::int32_t x = 0; x < period; ++x)
            both += (x < width) && (testing::Wrap(x + d, period) < width);
        return double(both) / period;
    };
    double together = (2 * r + 1) * (f(r) + f(-r));
    for (std::int32_t d = -(r - 1); d <= r - 1; ++d) together += 2 * f(d);
    const double share = double(width) / period;
    return (together / (8.0 * r) - share * share) / (share * (1 - share));
}

TEST(PairCorrelation, StripesCheckerboardAndLonelyCellsHaveTheirKnownValues)
{
    const KindGrid stripes =
        Made(24, 10, [](std::int32_t x, std::int32_t) -> std::uint8_t { return x % 6 < 2; });
    const KindCorrelation striped = CorrelationOf(stripes, 1, 5);
    ASSERT_EQ(striped.values.size(), 5u);
    for (std::int32_t r = 1; r <= 5; ++r)
        EXPECT_NEAR(striped.values[static_cast<std::size_t>(r - 1)], StripeCorrelation(2, 6, r), 1e-12) << r;
    // C(1) = 7/16 and C(2) = -1/8 < C(1)/e: the length is 2.
    EXPECT_NEAR(striped.values[0], 7.0 / 16, 1e-12);
    EXPECT_NEAR(striped.values[1], -1.0 / 8, 1e-12);
    EXPECT_EQ(striped.length, 2);

    // Each ring holds as many cells of the checkerboard's colour as of the
    // other: no correlation at any distance, and so no length.
    const KindGrid board =
        Made(12, 8, [](std::int32_t x, std::int32_t y) -> std::uint8_t { return (x + y) % 2 == 0 ? 1 : 2; });
    const KindCorrelation checkered = CorrelationOf(board, 1, 4);
    for (const double value : checkered.values) EXPECT_NEAR(value, 0, 1e-12);
    EXPECT_EQ(checkered.length, std::nullopt);

    // One fish among N cells: -1 / (N - 1) at every distance.
    const KindGrid lonely =
        Made(10, 10, [](std::int32_t x, std::int32_t y) -> std::uint8_t { return x == 3 && y == 4; });
    const KindCorrelation alone = CorrelationOf(lonely, 1, 3);
    for (const double value : alone.values) EXPECT_NEAR(value, -1.0 / 99, 1e-15);
    EXPECT_EQ(alone.length, std::nullopt);

    // A kind on none or all of the cells has no correlation to speak of.
    EXPECT_TRUE(CorrelationOf(board, 0, 3).values.empty());
    const KindGrid full = Made(6, 6, [](std::int32_t, std::int32_t) -> std::uint8_t { return 1; });
    EXPECT_TRUE(CorrelationOf(full, 1, 3).values.empty());
}

TEST(PairCorrelation, ABlockDecaysToALength)
{
    // A 10 x 10 square of fish in a 40 x 40 ocean: near cells are alike, far ones not.
    const KindGrid block =
        Made(40, 40, [](std::int32_t x, std::int32_t y) -> std::uint8_t { return x < 10 && y < 10; });
    const KindCorrelation correlation = CorrelationOf(block, 1, 20);
    ASSERT_TRUE(correlation.length);
    const std::size_t at = static_cast<std::size_t>(*correlation.length - 1);
    EXPECT_LT(correlation.values[at], correlation.values[0] / std::exp(1.0));
    for (std::size_t k = 1; k < at; ++k)
        EXPECT_GE(correlation.values[k], correlation.values[0] / std::exp(1.0));
    EXPECT_GT(correlation.values[0], 0.5);
}

TEST(SpaceMeasures, BoundsBeyondHalfTheOceanAreNamed)
{
    EXPECT_EQ(MaxDistanceProblem("--max-distance", 50, 100, 100), "");
    EXPECT_EQ(MaxDistanceProblem("--max-distance", 51, 100, 100),
              "--max-distance 51 lies beyond half the ocean (100 x 100): at most 50");
    EXPECT_EQ(MaxDistanceProblem("max_distance", 4, 7, 13),
              "max_distance 4 lies beyond half the ocean (7 x 13): at most 3");
    EXPECT_EQ(MaxDistanceProblem("--max-distance", 0, 100, 100), "--max-distance must be at least 1, got 0");
    EXPECT_EQ(MaxDistanceFor(std::nullopt, 100, 100), DefaultMaxDistance);
    EXPECT_EQ(MaxDistanceFor(std::nullopt, 7, 13), 3);
    EXPECT_EQ(MaxDistanceFor(25, 100, 100), 25);
}

TEST(SpaceMeasures, ARowNamesTheRunAndItsMeasures)
{
    const KindGrid ocean = Drawn({"FF..S",  //
                                  "F....",  //
                                  ".....",  //
                                  "..F.S",  //
                                  "....."});
    const SpaceMeasures measures = MeasureSpace(ocean, 2);
    EXPECT_EQ(measures.fish.patches, 2);
    EXPECT_EQ(measures.fish.cells, 4);
    EXPECT_EQ(measures.fish.largest, 3);
    EXPECT_EQ(measures.sharks.patches, 2);
    // (0, 0) and (0, 1) touch the shark at (4, 0) across the edge.
    EXPECT_EQ(measures.fishBesideSharks, 2);
    PlannedRun run{3, 17, SimParams{}};
    std::ostringstream csv;
    WriteSpatialHeader(csv, 2);
    WriteSpatialRow(csv, run, {40, measures}, 2);
    const std::string header =
        "run,seed,fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size,width,height,"
        "generation,fish_patches,fish_patch_mean,fish_patch_max,shark_clusters,"
        "shark_cluster_mean,shark_cluster_max,fish_beside_sharks,fish_corr_length,"
        "sharks_corr_length,fish_corr_1,fish_corr_2,sharks_corr_1,sharks_corr_2\n";
    std::ostringstream values;
    values << "3,17,150,5,90,10,10,100,100,40,2,2.000000,3,2,1.000000,1,0.500000,";
    for (const std::optional<std::int32_t>& length :
         {measures.fish.correlation.length, measures.sharks.correlation.length})
        values << (length ? std::to_string(*length) : "") << ',';
    values << SixDecimals(measures.fish.correlation.values[0]) << ','
           << SixDecimals(measures.fish.correlation.values[1]) << ','
           << SixDecimals(measures.sharks.correlation.values[0]) << ','
           << SixDecimals(measures.sharks.correlation.values[1]) << '\n';
    EXPECT_EQ(csv.str(), header + values.str());
    // No fish: its mean, share and correlations are empty.
    const KindGrid sharksOnly = Drawn({"S....", "....."});
    std::ostringstream none;
    WriteSpatialRow(none, run, {0, MeasureSpace(sharksOnly, 1)}, 2);
    // An ocean two rows high allows no distance past 1: the columns for 2 are empty.
    EXPECT_EQ(none.str().substr(none.str().find(",0,0,")), ",0,0,,0,1,1.000000,1,,,,,,-0.111111,\n");
}

TEST(SpaceMeasures, AWorldsGridHasItsViewsSize)
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 3);
    PutInFish(*world);
    PutInSharks(*world);
    const KindGrid grid = KindsOf(world->grids.CurrentView());
    EXPECT_EQ(grid.width, world->grids.CurrentView().Width());
    EXPECT_EQ(grid.height, world->grids.CurrentView().Height());
    const PopulationCount count = CountPopulation(*world);
    const Patches patches = PatchesOf(grid);
    EXPECT_EQ(MeasureSpace(grid, 3).fish.cells, count.fish);
    std::int64_t sharks = 0;
    for (const std::int64_t size : patches.sharks.sizes) sharks += size;
    EXPECT_EQ(sharks, count.sharks);
}

}  // namespace
}  // namespace pelik::experiment
