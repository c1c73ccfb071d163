#include "sim/ocean_commands.h"

#include "sim/generation_step.h"
#include "sim/random_source.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>

namespace pelik {
namespace {

using testing::CurrentGrid;
using testing::ExpectedDraw;
using testing::IsAllZero;
using testing::MakeWorld;
using testing::NextGrid;
using testing::Put;

// BusyWorld and the replay engines in the placement tests must start from this same value, or the
// expected cells no longer match.
constexpr std::uint32_t Seed = 2024;

// A world with leftovers everywhere, so that a command that touches too much
// or too little shows up.
std::unique_ptr<OceanWorld> BusyWorld(const SimParams& params)
{
    auto world = MakeWorld(params);
    Put(*world, 3, 4, Fish, 7, 9);
    Put(*world, 99, 0, Shark, 2, 5);
    // This goes into the next grid, so a command that wrongly clears or writes both grids is
    // noticed.
    world->grids.SetNext(1, 2, Cell{Shark, 1, 1});
    world->priorities[5][6] = 321;
    world->Iterations = 77;
    // Seeding comes last, so the engine starts exactly at Seed whatever the steps above do.
    SeedRandom(*world, Seed);
    return world;
}

TEST(ClearOcean, EmptiesTheCurrentGridOnly)
{
    // Five different values, so that two swapped fields would not compare equal.
    auto world = BusyWorld(SimParams{1, 2, 3, 4, 5});
    // Engine equality compares the whole state, so this copy reveals even a single stray draw.
    const std::mt19937 random = world->random;
    ClearOcean(*world);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    EXPECT_EQ(world->grids.Next(1, 2), (Cell{Shark, 1, 1}));
    EXPECT_EQ(world->priorities[5][6], 321);
    EXPECT_EQ(world->params, (SimParams{1, 2, 3, 4, 5}));
    EXPECT_EQ(world->Iterations, 77);
    EXPECT_EQ(world->random, random);
}

TEST(InitializeOcean, ClearsSeedsDrawsPrioritiesAndKeepsParameters)
{
    const SimParams params{-1, 0, 1000000, INT32_MIN, INT32_MAX};
    auto world = BusyWorld(params);
    InitializeOcean(*world, 31337);

    std::mt19937 expected(31337);
    for (int x = 0; x < world->Width(); ++x) {
        for (int y = 0; y < world->Height(); ++y) {
            ASSERT_EQ(world->priorities[x][y], ExpectedDraw(expected, PriorityRange)) << x << "," << y;
        }
    }
    EXPECT_EQ(world->random, expected);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    EXPECT_EQ(world->Iterations, 0);
    EXPECT_EQ(world->params, params);
}

// With a size: the world takes it, empty (its next grid too when the size
// is new), and draws width x height
// priorities, x outer and y inner, as a world made at that size does.
class InitializeAtSize : public ::testing::TestWithParam<OceanSize> {};

TEST_P(InitializeAtSize, DrawsItsPrioritiesInScanOrder)
{
    const OceanSize size = GetParam();
    auto world = BusyWorld(SimParams{1, 2, 3, 4, 5});
    InitializeOcean(*world, 31337, size);
    ASSERT_EQ(world->Size(), size);
    ASSERT_EQ(world->priorities.Size(), size);
    std::mt19937 expected(31337);
    for (int x = 0; x < size.width; ++x) {
        for (int y = 0; y < size.height; ++y) {
            ASSERT_EQ(world->priorities[x][y], ExpectedDraw(expected, PriorityRange)) << x << "," << y;
        }
    }
    EXPECT_EQ(world->random, expected);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    if (size == DefaultOceanSize) {
        EXPECT_EQ(world->grids.Next(1, 2), (Cell{Shark, 1, 1}));  // Initialize leaves the next grid
    } else {
        EXPECT_TRUE(IsAllZero(NextGrid(*world)));  // a grid made anew
    }
    EXPECT_EQ(world->Iterations, 0);
    EXPECT_EQ(world->params,
              (SimParams{1, 2, 3, 4, 5, size.width, size.height}));  // the size is the parameters'

    auto made = std::make_unique<OceanWorld>(size);
    InitializeOcean(*made, 31337);
    EXPECT_TRUE(made->priorities == world->priorities);
    InitializeOcean(*made, 31337, size);  // the same size again keeps the grids
    EXPECT_TRUE(made->priorities == world->priorities);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InitializeAtSize,
                         ::testing::Values(OceanSize{7, 13}, OceanSize{13, 7}, OceanSize{1, 50},
                                           OceanSize{1, 1}, OceanSize{100, 100}, OceanSize{3, 1000}));

// x is drawn below the width and y below the height.
TEST(PutInFish, DrawsTheCellWithinTheOceansSides)
{
    auto world = MakeWorld(SimParams{200, 0, 0, 0, 0}, OceanSize{3, 250});
    SeedRandom(*world, Seed);
    PutInFish(*world);
    std::mt19937 engine(Seed);
    auto expected = MakeWorld(SimParams{}, OceanSize{3, 250});
    for (int i = 0; i < 200; ++i) {
        const std::int32_t x = ExpectedDraw(engine, 3);
        const std::int32_t y = ExpectedDraw(engine, 250);
        Put(*expected, x, y, Fish, 0);
    }
    EXPECT_TRUE(CurrentGrid(*world) == CurrentGrid(*expected));
    EXPECT_EQ(world->random, engine);
}

TEST(InitializeOcean, FromTheClockStillGivesAnEmptyWorld)
{
    auto world = BusyWorld(SimParams{});
    InitializeOcean(*world);
    EXPECT_EQ(CountPopulation(*world), (PopulationCount{0, 0}));
    EXPECT_EQ(world->Iterations, 0);
    EXPECT_EQ(world->params, SimParams{});
}

TEST(InitializeOcean, FromTheClockReturnsTheSeedThatRepeatsIt)
{
    const std::uint32_t before = ClockSeed();
    auto world = BusyWorld(SimParams{});
    const std::uint32_t seed = InitializeOcean(*world);
    // The subtraction is unsigned, so a seed one below the first reading gives 4294967295 and
    // fails rather than passing as -1.
    EXPECT_LE(seed - before, 1u);  // the clock may tick once in between; never earlier
    auto repeated = BusyWorld(SimParams{});
    InitializeOcean(*repeated, seed);
    // Both worlds began with the same leftovers and seed, so after the two calls only the clock
    // seed could make them differ.
    EXPECT_EQ(world->priorities, repeated->priorities);
    EXPECT_EQ(world->random, repeated->random);
}

// Each placement draws x, then y, then the creature's fields; a field whose
// range is 0 draws nothing. Doubling wraps at 32 bits, so 1073741824 doubled
// is -2147483648 and 1610612736 doubled is -1073741824. A fish put where
// something stood keeps that cell's stomach; a shark gets fresh fields
// throughout. A count of 0 or less places nothing and draws nothing.
struct PlacementCase {
    // Becomes the suffix of the generated test name, so it must be unique within the table and
    // contain only letters, digits and underscores.
    const char* name;
    std::int32_t kind;
    // The table lists fish count, fish gestation, shark count, shark gestation and shark stomach
    // size, in that order.
    SimParams params;
    int draws;  // engine outputs the whole command takes, counted by hand
};

class PutInCreatures : public ::testing::TestWithParam<PlacementCase> {};

// Twice v, reduced to 32 bits by way of 64-bit arithmetic.
std::int32_t Doubled(std::int32_t v)
{
    // Widening first avoids signed overflow, which is undefined. For INT32_MAX the product
    // 4294967294 fits in 64 bits and comes back as -2, a range that is not 0 and so still draws.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * static_cast<std::int64_t>(v)));
}

// The placements replayed on a separate engine, one cell at a time.
void ReplayPlacements(OceanWorld& expected, std::mt19937& engine, std::int32_t kind)
{
    const SimParams& params = expected.params;
    const bool fish = kind == Fish;
    const std::int32_t count = fish ? params.FishBeginPop : params.SharksBeginPop;
    const std::int32_t timerRange = Doubled(fish ? params.FishGestation : params.SharksGestation);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each draw has its own statement because the evaluation order of function arguments is
        // unspecified; drawing inside the Put call could swap x and y.
        const std::int32_t x = ExpectedDraw(engine, 100);
        const std::int32_t y = ExpectedDraw(engine, 100);
        const std::int32_t timer = ExpectedDraw(engine, timerRange);
        // Must be read before Put overwrites the cell. Reading the replayed grid also picks up
        // what earlier placements in this same loop left there.
        const std::int32_t stomach = fish ? expected.grids.Current(x, y).stomach
                                          : ExpectedDraw(engine, Doubled(params.SharksStomachSize));
        Put(expected, x, y, kind, timer, stomach);
    }
}

TEST_P(PutInCreatures, DrawCellThenFieldsOverWhatStoodThere)
{
    const PlacementCase& test = GetParam();
    auto world = BusyWorld(test.params);
    // The other kind stands where the first placement lands.
    std::mt19937 firstCell(Seed);
    const std::int32_t x = ExpectedDraw(firstCell, 100);
    const std::int32_t y = ExpectedDraw(firstCell, 100);
    // In a fish case the first fish must keep the stomach of 456, while in a shark case both
    // fields are replaced. Where the count is 0 or less, this creature must survive untouched.
    Put(*world, x, y, test.kind == Fish ? Shark : Fish, 123, 456);
    // Copied after the setup and before the command, so both worlds start out identical and the
    // replay changes only the copy.
    auto expected = std::make_unique<OceanWorld>(*world);

    if (test.kind == Fish) {
        PutInFish(*world);
    } else {
        PutInSharks(*world);
    }

    std::mt19937 engine(Seed);
    ReplayPlacements(*expected, engine, test.kind);
    EXPECT_EQ(CurrentGrid(*world), CurrentGrid(*expected));
    EXPECT_EQ(NextGrid(*world), NextGrid(*expected));
    EXPECT_EQ(world->priorities, expected->priorities);
    EXPECT_EQ(world->Iterations, expected->Iterations);
    // A third engine, moved on by the hand count alone, so a mistake in the replay cannot hide a
    // wrong number of draws.
    std::mt19937 counted(Seed);
    counted.discard(static_cast<unsigned long long>(test.draws));
    EXPECT_EQ(world->random, counted);
}

// Fish take three draws and sharks four, less one for each field with range 0. Negative ranges
// still draw: a gestation of -3 doubles to -6, so 40 fish take 120. The cases with 20000
// placements exceed the 100 by 100 cells, so some cells are certain to be filled more than once.
INSTANTIATE_TEST_SUITE_P(
    Parameters, PutInCreatures,
    ::testing::Values(
        PlacementCase{"FishDefaults", Fish, SimParams{}, 150 * 3},
        PlacementCase{"SharksDefaults", Shark, SimParams{}, 90 * 4},
        PlacementCase{"FishZeroGestation", Fish, SimParams{300, 0, 300, 0, 0}, 300 * 2},
        PlacementCase{"SharksZeroGestationAndStomach", Shark, SimParams{300, 0, 300, 0, 0}, 300 * 2},
        PlacementCase{"FishNegativeValues", Fish, SimParams{40, -3, 40, -7, -1}, 40 * 3},
        PlacementCase{"SharksNegativeValues", Shark, SimParams{40, -3, 40, -7, -1}, 40 * 4},
        PlacementCase{"FishDoublingWrapsToMostNegative", Fish,
                      SimParams{50, 1073741824, 50, 1073741824, 1073741824}, 50 * 3},
        PlacementCase{"SharksDoublingWrapsToMostNegative", Shark,
                      SimParams{50, 1073741824, 50, 1073741824, 1073741824}, 50 * 4},
        PlacementCase{"FishDoublingWrapsNegative", Fish, SimParams{50, 1610612736, 50, 1610612736, INT32_MAX},
                      50 * 3},
        PlacementCase{"SharksDoublingWrapsNegative", Shark,
                      SimParams{50, 1610612736, 50, 1610612736, INT32_MAX}, 50 * 4},
        PlacementCase{"FishManyOnFewCells", Fish, SimParams{20000, 1, 20000, 1, 1}, 20000 * 3},
        PlacementCase{"SharksManyOnFewCells", Shark, SimParams{20000, 1, 20000, 1, 1}, 20000 * 4},
        PlacementCase{"FishNoneAtAll", Fish, SimParams{0, 5, INT32_MIN, 10, 10}, 0},
        PlacementCase{"SharksNoneAtAll", Shark, SimParams{0, 5, INT32_MIN, 10, 10}, 0},
        PlacementCase{"FishZero", Fish, SimParams{0, 5, 0, 10, 10}, 0},
        PlacementCase{"SharksZero", Shark, SimParams{0, 5, 0, 10, 10}, 0},
        PlacementCase{"FishMinusOne", Fish, SimParams{-1, 5, -1, 10, 10}, 0},
        PlacementCase{"SharksMinusOne", Shark, SimParams{-1, 5, -1, 10, 10}, 0},
        PlacementCase{"FishMostNegative", Fish, SimParams{INT32_MIN, 5, INT32_MIN, 10, 10}, 0},
        PlacementCase{"SharksMostNegative", Shark, SimParams{INT32_MIN, 5, INT32_MIN, 10, 10}, 0},
        PlacementCase{"FishTenWithoutGestation", Fish, SimParams{10, 0, 0, 0, 0}, 10 * 2},
        PlacementCase{"SharksZeroStomachSize", Shark, SimParams{0, 5, 100, 0, 0}, 100 * 2}),
    [](const ::testing::TestParamInfo<PlacementCase>& test) { return test.param.name; });

// SharksStomachSize 0: every new shark starts with an empty stomach, so the
// whole lot starves on its first turn.
TEST(PutInSharks, ZeroStomachSizeStarvesOnTheFirstTurn)
{
    auto world = MakeWorld(SimParams{0, 5, 100, 0, 0});
    SeedRandom(*world, Seed);
    PutInSharks(*world);
    // Guards against an empty grid passing the last check trivially. The count may be below 100,
    // since sharks can land on each other.
    EXPECT_GT(CountPopulation(*world).sharks, 0);
    StepGeneration(*world);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
}

TEST(CountPopulation, CountsKindsOfTheCurrentGridOnly)
{
    auto world = MakeWorld();
    InitializeOcean(*world, 7);
    EXPECT_EQ(CountPopulation(*world), (PopulationCount{0, 0}));
    // Opposite corners, so a count that misses the first or last row or column comes out short.
    Put(*world, 0, 0, Fish, 0);
    Put(*world, 99, 99, Fish, 0);
    Put(*world, 50, 0, Shark, 0, 0);
    world->grids.SetCurrent(1, 1, Cell{Empty, 5, 5});  // leftovers do not count
    world->grids.SetNext(2, 2, Cell{Shark, 1, 1});
    EXPECT_EQ(CountPopulation(*world), (PopulationCount{2, 1}));
}

TEST(CountPopulation, DefaultFillGivesAtMostTheRequestedNumbers)
{
    auto world = MakeWorld();
    InitializeOcean(*world, 7);
    PutInFish(*world);
    const PopulationCount fishOnly = CountPopulation(*world);
    // Placements that hit an occupied cell replace its fish, so the count can fall below 150.
    // Among 10000 cells about one such hit is expected, which leaves 100 a wide margin, and the
    // fixed seed keeps the result repeatable.
    EXPECT_GT(fishOnly.fish, 100);
    EXPECT_LE(fishOnly.fish, 150);
    EXPECT_EQ(fishOnly.sharks, 0);
}

}  // namespace
}  // namespace pelik
