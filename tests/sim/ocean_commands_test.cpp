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
using testing::Put;

constexpr std::uint32_t Seed = 2024;

// A world with leftovers everywhere, so that a command that touches too much
// or too little shows up.
std::unique_ptr<OceanWorld> BusyWorld(const SimParams& params)
{
    auto world = MakeWorld(params);
    Put(*world, 3, 4, Fish, 7, 9);
    Put(*world, 99, 0, Shark, 2, 5);
    world->grids.SetNext(1, 2, Cell{Shark, 1, 1});
    world->priorities[5][6] = 321;
    world->Iterations = 77;
    SeedRandom(*world, Seed);
    return world;
}

TEST(ClearOcean, EmptiesTheCurrentGridOnly)
{
    auto world = BusyWorld(SimParams{1, 2, 3, 4, 5});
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
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            ASSERT_EQ(world->priorities[x][y], ExpectedDraw(expected, PriorityRange)) << x << "," << y;
        }
    }
    EXPECT_EQ(world->random, expected);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    EXPECT_EQ(world->Iterations, 0);
    EXPECT_EQ(world->params, params);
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
    EXPECT_LE(seed - before, 1u);  // the clock may tick once in between; never earlier
    auto repeated = BusyWorld(SimParams{});
    InitializeOcean(*repeated, seed);
    EXPECT_EQ(world->priorities, repeated->priorities);
    EXPECT_EQ(world->random, repeated->random);
}

// Each placement draws x, then y, then the creature's fields; a field whose
// range is 0 draws nothing. Doubling wraps at 32 bits, so 1073741824 doubled
// is -2147483648 and 1610612736 doubled is -1073741824.
struct PlacementCase {
    const char* name;
    SimParams params;
};

class PutInCreatures : public ::testing::TestWithParam<PlacementCase> {};

// Twice v, reduced to 32 bits by way of 64-bit arithmetic.
std::int32_t Doubled(std::int32_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * static_cast<std::int64_t>(v)));
}

TEST_P(PutInCreatures, FishDrawCellThenTimer)
{
    auto world = MakeWorld(GetParam().params);
    SeedRandom(*world, Seed);
    PutInFish(*world);

    std::mt19937 engine(Seed);
    auto expected = MakeWorld(GetParam().params);
    for (std::int32_t i = 0; i < GetParam().params.FishBeginPop; ++i) {
        const std::int32_t x = ExpectedDraw(engine, 100);
        const std::int32_t y = ExpectedDraw(engine, 100);
        Put(*expected, x, y, Fish, ExpectedDraw(engine, Doubled(GetParam().params.FishGestation)));
    }
    EXPECT_EQ(CurrentGrid(*world), CurrentGrid(*expected));
    EXPECT_EQ(world->random, engine);
}

TEST_P(PutInCreatures, SharksDrawCellThenTimerThenStomach)
{
    auto world = MakeWorld(GetParam().params);
    SeedRandom(*world, Seed);
    PutInSharks(*world);

    std::mt19937 engine(Seed);
    auto expected = MakeWorld(GetParam().params);
    for (std::int32_t i = 0; i < GetParam().params.SharksBeginPop; ++i) {
        const std::int32_t x = ExpectedDraw(engine, 100);
        const std::int32_t y = ExpectedDraw(engine, 100);
        const std::int32_t timer = ExpectedDraw(engine, Doubled(GetParam().params.SharksGestation));
        Put(*expected, x, y, Shark, timer,
            ExpectedDraw(engine, Doubled(GetParam().params.SharksStomachSize)));
    }
    EXPECT_EQ(CurrentGrid(*world), CurrentGrid(*expected));
    EXPECT_EQ(world->random, engine);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, PutInCreatures,
    ::testing::Values(
        PlacementCase{"Defaults", SimParams{}},
        PlacementCase{"ZeroGestationAndStomach", SimParams{300, 0, 300, 0, 0}},
        PlacementCase{"NegativeValues", SimParams{40, -3, 40, -7, -1}},
        PlacementCase{"DoublingWrapsToMostNegative", SimParams{50, 1073741824, 50, 1073741824, 1073741824}},
        PlacementCase{"DoublingWrapsNegative", SimParams{50, 1610612736, 50, 1610612736, INT32_MAX}},
        PlacementCase{"ManyOnFewCells", SimParams{20000, 1, 20000, 1, 1}},
        PlacementCase{"NoneAtAll", SimParams{0, 5, INT32_MIN, 10, 10}}),
    [](const ::testing::TestParamInfo<PlacementCase>& test) { return test.param.name; });

TEST(PutInFish, ZeroOrNegativeCountChangesNothing)
{
    for (std::int32_t count : {0, -1, INT32_MIN}) {
        auto world = BusyWorld(SimParams{count, 5, count, 10, 10});
        auto before = std::make_unique<OceanWorld>(*world);
        PutInFish(*world);
        PutInSharks(*world);
        EXPECT_EQ(CurrentGrid(*world), CurrentGrid(*before)) << count;
        EXPECT_EQ(world->random, before->random) << count;
    }
}

// FishGestation 0: RandomBelow(0) draws nothing, so two draws per placement.
TEST(PutInFish, ZeroGestationTakesTwoDrawsPerFish)
{
    auto world = MakeWorld(SimParams{10, 0, 0, 0, 0});
    SeedRandom(*world, Seed);
    PutInFish(*world);
    std::mt19937 engine(Seed);
    engine.discard(20);
    EXPECT_EQ(world->random, engine);
    for (const auto& column : CurrentGrid(*world)) {
        for (const Cell& cell : column) EXPECT_EQ(cell.breedTimer, 0);
    }
}

// SharksStomachSize 0: every new shark starts with an empty stomach, so the
// whole lot starves on its first turn.
TEST(PutInSharks, ZeroStomachSizeStarvesOnTheFirstTurn)
{
    auto world = MakeWorld(SimParams{0, 5, 100, 0, 0});
    SeedRandom(*world, Seed);
    PutInSharks(*world);
    std::mt19937 engine(Seed);
    engine.discard(200);  // x and y only: both ranges are 0
    EXPECT_EQ(world->random, engine);
    EXPECT_GT(CountPopulation(*world).sharks, 0);
    StepGeneration(*world);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
}

// A fish dropped on a shark keeps the shark's stomach; a shark dropped on a
// fish gets fresh fields throughout.
TEST(PutInCreatures, OverwriteWhatStoodThere)
{
    auto world = MakeWorld(SimParams{1, 5, 0, 10, 10});
    SeedRandom(*world, Seed);
    std::mt19937 engine(Seed);
    const std::int32_t fx = ExpectedDraw(engine, 100);
    const std::int32_t fy = ExpectedDraw(engine, 100);
    const std::int32_t fishTimer = ExpectedDraw(engine, 10);
    Put(*world, fx, fy, Shark, 123, 456);
    PutInFish(*world);
    EXPECT_EQ(world->grids.Current(fx, fy), (Cell{Fish, fishTimer, 456}));

    world->params = SimParams{0, 5, 1, 10, 10};
    const std::int32_t sx = ExpectedDraw(engine, 100);
    const std::int32_t sy = ExpectedDraw(engine, 100);
    const std::int32_t sharkTimer = ExpectedDraw(engine, 20);
    const std::int32_t sharkStomach = ExpectedDraw(engine, 20);
    Put(*world, sx, sy, Fish, 123, 456);
    PutInSharks(*world);
    EXPECT_EQ(world->grids.Current(sx, sy), (Cell{Shark, sharkTimer, sharkStomach}));
}

TEST(CountPopulation, CountsKindsOfTheCurrentGridOnly)
{
    auto world = MakeWorld();
    InitializeOcean(*world, 7);
    EXPECT_EQ(CountPopulation(*world), (PopulationCount{0, 0}));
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
    EXPECT_GT(fishOnly.fish, 100);
    EXPECT_LE(fishOnly.fish, 150);
    EXPECT_EQ(fishOnly.sharks, 0);
}

}  // namespace
}  // namespace pelik
