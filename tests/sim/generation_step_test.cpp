#include "sim/generation_step.h"

#include "sim/ocean_commands.h"
#include "sim/random_source.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>

namespace pelik {
namespace {

using testing::CountKind;
using testing::CurrentGrid;
using testing::ExpectedDraw;
using testing::IsAllZero;
using testing::MakeWorld;
using testing::NeighbourCells;
using testing::NextGrid;
using testing::Put;

// Sharks and fish that never reach breeding age unless a test says so.
constexpr SimParams NoBreeding{0, 1000, 0, 1000, 0};

void FillPriorities(OceanWorld& world, std::int32_t value) { world.priorities.Fill(value); }

TEST(StepGeneration, EmptyOceanStaysEmptyButStillPaintsAndCounts)
{
    auto world = MakeWorld();
    world->Iterations = 41;
    int paints = 0;
    StepGeneration(*world, [&](const OceanView& next) {
        ++paints;
        EXPECT_TRUE(IsAllZero(ToGrid(next)));
    });
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    EXPECT_TRUE(IsAllZero(NextGrid(*world)));
    EXPECT_EQ(world->Iterations, 42);
}

// The painter sees the next grid while the current grid is still the old one;
// afterwards the next grid is zero again.
TEST(StepGeneration, PaintsTheNextGridBeforeTheCommit)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 10, 20, Fish, 3);
    Put(*world, 60, 61, Shark, 3, 5);
    int paints = 0;
    StepGeneration(*world, [&](const OceanView& next) {
        ++paints;
        EXPECT_EQ(next.At(10, 20), (Cell{Fish, 4, 0}));
        EXPECT_EQ(next.At(60, 61), (Cell{Shark, 4, 4}));
        EXPECT_EQ(next.Kind(60, 61), Shark);
        EXPECT_EQ(CountKind(ToGrid(next), Fish), 1);
        EXPECT_EQ(world->grids.CurrentKind(10, 20), Fish);
        EXPECT_EQ(world->Iterations, 0);
    });
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(world->grids.Current(10, 20), (Cell{Fish, 4, 0}));
    EXPECT_EQ(world->grids.Current(60, 61), (Cell{Shark, 4, 4}));
    EXPECT_TRUE(IsAllZero(NextGrid(*world)));
    EXPECT_EQ(world->Iterations, 1);
}

// A painter that throws still leaves a whole generation behind: the grid
// committed, the next grid zero, Iterations counted, and the next step as
// if nothing had happened.
TEST(StepGeneration, PainterThatThrowsLeavesAWholeGeneration)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 10, 21, Shark, 0, 4);
    Put(*world, 10, 22, Fish, 3);      // eaten, and written back by its own later turn
    Put(*world, 50, 50, Shark, 0, 0);  // starves
    EXPECT_THROW(StepGeneration(*world, [](const OceanView&) { throw std::runtime_error("paint"); }),
                 std::runtime_error);
    EXPECT_EQ(world->Iterations, 1);
    EXPECT_TRUE(IsAllZero(NextGrid(*world)));
    EXPECT_EQ(world->grids.Current(10, 22), (Cell{Fish, 4, 0}));
    EXPECT_EQ(world->grids.Current(10, 21), (Cell{Shark, 1, 4 + 8 - 1}));
    EXPECT_EQ(world->grids.Current(50, 50), Cell{});
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 22), (Cell{Fish, 5, 0}));
    EXPECT_EQ(world->grids.Current(10, 21), (Cell{Shark, 2, 11 + 8 - 1}));
}

TEST(StepGeneration, IterationsWrapAtThirtyTwoBits)
{
    auto world = MakeWorld();
    world->Iterations = INT32_MAX;
    StepGeneration(*world);
    EXPECT_EQ(world->Iterations, INT32_MIN);
}

TEST(CommitGeneration, MovesNextIntoCurrentAndZeroesNext)
{
    auto world = MakeWorld();
    Put(*world, 1, 1, Shark, 5, 5);
    world->grids.SetNext(2, 3, Cell{Fish, 4, 9});
    world->grids.SetNext(99, 99, Cell{Empty, 1, 2});
    CommitGeneration(*world);
    EXPECT_EQ(world->grids.Current(1, 1), Cell{});
    EXPECT_EQ(world->grids.Current(2, 3), (Cell{Fish, 4, 9}));
    EXPECT_EQ(world->grids.Current(99, 99), (Cell{Empty, 1, 2}));
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 1);
    EXPECT_TRUE(IsAllZero(NextGrid(*world)));
}

// A lone fish with gestation 5 and timer 0 breeds on its sixth turn, then on
// every fifth; each newborn goes to the best free neighbour at that moment.
TEST(FishTurn, LoneFishBreedsOnSchedule)
{
    auto world = MakeWorld(SimParams{0, 5, 0, 1000, 0});
    FillPriorities(*world, 500);
    world->priorities[51][49] = 900;  // best neighbour of (50, 50)
    world->priorities[49][51] = 800;  // second best
    world->priorities[52][52] = 999;  // not a neighbour: must never win
    Put(*world, 50, 50, Fish, 0);

    for (int turn = 1; turn <= 5; ++turn) StepGeneration(*world);
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 1);
    EXPECT_EQ(world->grids.Current(50, 50), (Cell{Fish, 5, 0}));

    StepGeneration(*world);  // sixth turn
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 2);
    EXPECT_EQ(world->grids.Current(50, 50), (Cell{Fish, 1, 0}));
    EXPECT_EQ(world->grids.Current(51, 49), (Cell{Fish, 0, 0}));

    for (int turn = 7; turn <= 10; ++turn) StepGeneration(*world);
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 2);
    StepGeneration(*world);  // eleventh: five turns after the first birth
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 3);
    EXPECT_EQ(world->grids.Current(50, 50), (Cell{Fish, 1, 0}));
    EXPECT_EQ(world->grids.Current(49, 51), (Cell{Fish, 0, 0}));
    EXPECT_EQ(world->grids.Current(51, 49), (Cell{Fish, 5, 0}));
}

// The age test is "at least the gestation", for any sign; the timer then
// restarts at 0 and ages by one.
struct AgeCase {
    std::int32_t gestation;
    std::int32_t timer;
    bool breeds;
};

class FishAgeTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(FishAgeTest, BreedsWhenTimerReachesGestation)
{
    const AgeCase c = GetParam();
    auto world = MakeWorld(SimParams{0, c.gestation, 0, 1000, 0});
    world->priorities[40][41] = 1;
    Put(*world, 40, 40, Fish, c.timer);
    StepGeneration(*world);
    const auto aged = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.timer) + 1u);
    if (c.breeds) {
        EXPECT_EQ(world->grids.Current(40, 40), (Cell{Fish, 1, 0}));
        EXPECT_EQ(world->grids.Current(40, 41), (Cell{Fish, 0, 0}));
        EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 2);
    } else {
        EXPECT_EQ(world->grids.Current(40, 40), (Cell{Fish, aged, 0}));
        EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, FishAgeTest,
                         ::testing::Values(AgeCase{5, 4, false}, AgeCase{5, 5, true}, AgeCase{5, 6, true},
                                           AgeCase{0, 0, true}, AgeCase{0, -1, false}, AgeCase{-10, -5, true},
                                           AgeCase{-10, -11, false}, AgeCase{INT32_MIN, INT32_MIN, true},
                                           AgeCase{INT32_MAX, INT32_MAX - 1, false},
                                           AgeCase{5, INT32_MAX, true}));

// A timer that cannot breed still ages past the top and wraps.
TEST(FishTurn, TimerWrapsAtThirtyTwoBits)
{
    auto world = MakeWorld(SimParams{0, INT32_MAX, 0, 1000, 0});
    Put(*world, 0, 0, Fish, INT32_MAX - 1);
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(0, 0).breedTimer, INT32_MAX);
    Put(*world, 0, 0, Fish, INT32_MAX);  // old enough to breed, but hemmed in
    for (const auto& [nx, ny] : NeighbourCells(0, 0)) Put(*world, nx, ny, Fish, INT32_MIN);
    StepGeneration(*world);  // nowhere to put the newborn
    EXPECT_EQ(world->grids.Current(0, 0).breedTimer, INT32_MIN);
}

// With equal priorities everywhere, the first eligible neighbour in visiting
// order wins; earlier neighbours are made ineligible one by one, also across
// the edges of the ocean. Priority 0 counts as a real priority.
struct BirthOrderCase {
    int x;
    int y;
    std::int32_t priority;
};

class BirthOrderTest : public ::testing::TestWithParam<BirthOrderCase> {};

TEST_P(BirthOrderTest, FirstEligibleNeighbourWinsATie)
{
    const BirthOrderCase c = GetParam();
    const auto neighbours = NeighbourCells(c.x, c.y);
    for (int first = 0; first < 8; ++first) {
        auto world = MakeWorld(SimParams{0, -1, 0, 1000, 0});
        FillPriorities(*world, 999);  // non-neighbours must never be chosen
        for (const auto& [nx, ny] : neighbours) world->priorities[nx][ny] = c.priority;
        Put(*world, c.x, c.y, Fish, 0);
        // Blockers: fish whose timers lag far behind, so they never breed.
        for (int k = 0; k < first; ++k)
            Put(*world, neighbours[k].first, neighbours[k].second, Fish, INT32_MIN);
        StepGeneration(*world);
        const auto [bx, by] = neighbours[first];
        EXPECT_EQ(world->grids.Current(bx, by), (Cell{Fish, 0, 0})) << "first eligible " << first;
        EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), first + 2) << "first eligible " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, BirthOrderTest,
                         ::testing::Values(BirthOrderCase{0, 0, 7}, BirthOrderCase{99, 99, 7},
                                           BirthOrderCase{0, 99, 0}, BirthOrderCase{99, 0, 0},
                                           BirthOrderCase{50, 50, 0}, BirthOrderCase{50, 0, 999}));

TEST(FishTurn, HighestEligiblePriorityWinsWhateverItsPlace)
{
    for (int winner = 0; winner < 8; ++winner) {
        auto world = MakeWorld(SimParams{0, 0, 0, 1000, 0});
        const auto neighbours = NeighbourCells(0, 0);
        for (int k = 0; k < 8; ++k) world->priorities[neighbours[k].first][neighbours[k].second] = 10 + k % 3;
        world->priorities[neighbours[winner].first][neighbours[winner].second] = 998;
        Put(*world, 0, 0, Fish, 0);
        StepGeneration(*world);
        const auto [bx, by] = neighbours[winner];
        EXPECT_EQ(world->grids.Current(bx, by), (Cell{Fish, 0, 0})) << winner;
    }
}

// No eligible neighbour: no birth anywhere (not at (0, 0) either), no draw,
// and the parent keeps ageing instead of restarting its timer.
TEST(Birth, NoEligibleNeighbourMeansNoBirth)
{
    auto world = MakeWorld(SimParams{0, 5, 0, 10, 0});
    SeedRandom(*world, 5);
    Put(*world, 50, 50, Fish, 9);
    for (const auto& [nx, ny] : NeighbourCells(50, 50)) Put(*world, nx, ny, Fish, -100);
    Put(*world, 20, 20, Shark, 10, 50);
    for (const auto& [nx, ny] : NeighbourCells(20, 20)) Put(*world, nx, ny, Shark, -100, 50);
    const std::mt19937 random = world->random;

    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(50, 50), (Cell{Fish, 10, 0}));
    EXPECT_EQ(world->grids.Current(20, 20), (Cell{Shark, 11, 49}));
    EXPECT_EQ(world->grids.Current(0, 0), Cell{});
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 9);
    EXPECT_EQ(CountKind(CurrentGrid(*world), Shark), 9);
    EXPECT_EQ(world->random, random);
}

// The shark eats every fish around it: one earlier in the scan is gone, one
// later in the scan writes itself back in its own turn; both feed the shark.
TEST(SharkTurn, EatsFishBeforeItAndFishAfterItSurvive)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 10, 10, Fish, 3, 4);
    Put(*world, 10, 11, Shark, 2, 3);
    Put(*world, 10, 12, Fish, 6);
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 10), Cell{});
    EXPECT_EQ(world->grids.Current(10, 11), (Cell{Shark, 3, 3 + 8 + 8 - 1}));
    EXPECT_EQ(world->grids.Current(10, 12), (Cell{Fish, 7, 0}));
}

TEST(SharkTurn, TwoSharksCanEatTheSameFish)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 10, 10, Fish, 0);
    Put(*world, 11, 9, Shark, 0, 2);
    Put(*world, 11, 11, Shark, 0, 2);
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 10), Cell{});
    EXPECT_EQ(world->grids.Current(11, 9), (Cell{Shark, 1, 9}));
    EXPECT_EQ(world->grids.Current(11, 11), (Cell{Shark, 1, 9}));
}

TEST(SharkTurn, EatsAcrossTheEdges)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 99, 99, Shark, 0, 1);  // last in the scan: every neighbour has had its turn
    for (const auto& [nx, ny] : NeighbourCells(99, 99)) Put(*world, nx, ny, Fish, 0);
    Put(*world, 97, 97, Fish, 0);  // two columns away: out of reach
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(99, 99), (Cell{Shark, 1, 1 + 8 * 8 - 1}));
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 1);
    EXPECT_EQ(world->grids.Current(97, 97), (Cell{Fish, 1, 0}));
}

// A newborn shark written over a fish whose turn came earlier stays, and the
// next shark cannot eat that fish any more.
TEST(SharkTurn, NewbornSharkShieldsTheCellFromLaterSharks)
{
    auto world = MakeWorld(SimParams{0, 1000, 0, 10, 0});
    SeedRandom(*world, 3);
    world->priorities[20][20] = 999;
    Put(*world, 20, 20, Fish, 0);
    Put(*world, 20, 21, Shark, 10, 1);  // parent: eats the fish, then breeds onto its cell
    Put(*world, 21, 19, Shark, 0, 7);   // later in the scan, beside the fish
    std::mt19937 engine(3);
    const std::int32_t newbornStomach = ExpectedDraw(engine, 5);

    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(20, 20), (Cell{Shark, 0, newbornStomach}));
    EXPECT_EQ(world->grids.Current(20, 21), (Cell{Shark, 1, 1 + 8 - 1}));
    EXPECT_EQ(world->grids.Current(21, 19), (Cell{Shark, 1, 7 - 1}));
    EXPECT_EQ(world->random, engine);
}

// A newborn shark over a fish whose turn comes later: the fish writes itself
// back and keeps the newborn's stomach value in its cell, until the next
// commit, since fish never write their stomach.
TEST(SharkTurn, LaterFishOverwritesNewbornButKeepsItsStomach)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        auto world = MakeWorld(SimParams{0, 1000, 0, 0, 0});
        SeedRandom(*world, seed);
        world->priorities[30][31] = 999;
        Put(*world, 30, 30, Shark, 0, 1);
        Put(*world, 30, 31, Fish, 4);
        std::mt19937 engine(seed);
        const std::int32_t newbornStomach = ExpectedDraw(engine, 5);
        StepGeneration(*world);
        EXPECT_EQ(world->grids.Current(30, 31), (Cell{Fish, 5, newbornStomach})) << seed;
        EXPECT_EQ(world->grids.Current(30, 30), (Cell{Shark, 1, 8})) << seed;
        Put(*world, 30, 30, Empty, 0);  // the parent taken away, so nothing eats the fish
        StepGeneration(*world);
        EXPECT_EQ(world->grids.Current(30, 31), (Cell{Fish, 6, 0})) << seed;
    }
}

// A fish born where a shark starved is eaten like any other fish next
// generation, also by a shark in the column before it, whose turn comes
// before anything else is written into the fish's column.
TEST(SharkTurn, EatsAFishBornWhereASharkStarved)
{
    auto world = MakeWorld(SimParams{0, 5, 0, 1000, 0});
    world->priorities[11][50] = 999;
    Put(*world, 11, 50, Shark, 0, 0);  // starves, leaving water
    Put(*world, 11, 51, Fish, 5);      // later in the scan: breeds into that water
    Put(*world, 10, 50, Shark, 0, 20);
    StepGeneration(*world);
    ASSERT_EQ(world->grids.Current(11, 50), (Cell{Fish, 0, 0}));
    ASSERT_EQ(world->grids.Current(11, 51), (Cell{Fish, 1, 0}));
    ASSERT_EQ(world->grids.Current(10, 50), (Cell{Shark, 1, 20 + 8 - 1}));

    StepGeneration(*world);  // both fish eaten, both write themselves back
    EXPECT_EQ(world->grids.Current(10, 50), (Cell{Shark, 2, 27 + 8 + 8 - 1}));
    EXPECT_EQ(world->grids.Current(11, 50), (Cell{Fish, 1, 0}));
    EXPECT_EQ(world->grids.Current(11, 51), (Cell{Fish, 2, 0}));
}

// A fish written over a shark between generations, as a loaded ocean may
// do, is eaten by a shark in the column before it, whose turn comes before
// anything else is written into the fish's column this generation.
TEST(SharkTurn, EatsAFishWrittenWhereASharkStood)
{
    auto world = MakeWorld(NoBreeding);
    Put(*world, 11, 50, Shark, 0, 5);
    Put(*world, 10, 50, Shark, 0, 20);
    StepGeneration(*world);
    ASSERT_EQ(world->grids.Current(11, 50), (Cell{Shark, 1, 4}));
    Put(*world, 11, 50, Fish, 3);
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 50), (Cell{Shark, 2, 19 + 8 - 1}));
    EXPECT_EQ(world->grids.Current(11, 50), (Cell{Fish, 4, 0}));
}

// Breeding needs the stomach above 5 after eating, and the timer at least the
// gestation; the newborn gets 0..4 from one draw.
struct SharkBreedCase {
    std::int32_t gestation;
    std::int32_t timer;
    std::int32_t stomach;
    int fishAround;
    bool breeds;
};

class SharkBreedTest : public ::testing::TestWithParam<SharkBreedCase> {};

TEST_P(SharkBreedTest, NeedsAgeAndAFullStomach)
{
    const SharkBreedCase c = GetParam();
    auto world = MakeWorld(SimParams{0, 1000, 0, c.gestation, 0});
    SeedRandom(*world, 77);
    world->priorities[61][61] = 5;  // the newborn's cell
    const auto neighbours = NeighbourCells(60, 60);
    for (int k = 0; k < c.fishAround; ++k) Put(*world, neighbours[k].first, neighbours[k].second, Fish, 0);
    Put(*world, 60, 60, Shark, c.timer, c.stomach);
    std::mt19937 engine(77);

    StepGeneration(*world);
    const std::int32_t stomachAfter = c.stomach + 8 * c.fishAround - 1;
    if (c.breeds) {
        EXPECT_EQ(world->grids.Current(61, 61), (Cell{Shark, 0, ExpectedDraw(engine, 5)}));
        EXPECT_EQ(world->grids.Current(60, 60), (Cell{Shark, 1, stomachAfter}));
    } else {
        EXPECT_NE(world->grids.Current(61, 61).kind, Shark);
        EXPECT_EQ(world->grids.Current(60, 60), (Cell{Shark, c.timer + 1, stomachAfter}));
    }
    EXPECT_EQ(world->random, engine);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, SharkBreedTest,
    ::testing::Values(SharkBreedCase{10, 10, 5, 0, false}, SharkBreedCase{10, 10, 6, 0, true},
                      SharkBreedCase{10, 9, 50, 0, false}, SharkBreedCase{10, 10, 1, 1, true},
                      SharkBreedCase{0, 0, 6, 0, true}, SharkBreedCase{-5, -5, 6, 0, true},
                      SharkBreedCase{-5, -6, 6, 0, false}, SharkBreedCase{10, 12, 1, 0, false}));

// A shark at 0 or less starves at the start of its turn: it leaves an
// all-zero cell, eats nothing, breeds nothing, draws nothing.
class StarvingSharkTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(StarvingSharkTest, VanishesWithoutEatingOrBreeding)
{
    auto world = MakeWorld(SimParams{0, 1000, 0, INT32_MIN, 0});
    SeedRandom(*world, 9);
    FillPriorities(*world, 3);
    Put(*world, 10, 10, Shark, 100, GetParam());
    Put(*world, 9, 9, Fish, 2, 6);
    const std::mt19937 random = world->random;
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 10), Cell{});
    EXPECT_EQ(world->grids.Current(9, 9), (Cell{Fish, 3, 0}));
    EXPECT_EQ(CountKind(CurrentGrid(*world), Shark), 0);
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 1);
    EXPECT_EQ(world->random, random);
}

INSTANTIATE_TEST_SUITE_P(Stomachs, StarvingSharkTest, ::testing::Values(0, -1, INT32_MIN));

// The starved shark's cell is empty water for the rest of the scan, so a
// later fish can breed into it.
TEST(SharkTurn, StarvedSharkLeavesEmptyWaterForLaterTurns)
{
    auto world = MakeWorld(SimParams{0, 0, 0, 1000, 0});
    world->priorities[10][10] = 999;
    Put(*world, 10, 10, Shark, 0, 0);
    Put(*world, 10, 11, Fish, 0);
    StepGeneration(*world);
    EXPECT_EQ(world->grids.Current(10, 10), (Cell{Fish, 0, 0}));
    EXPECT_EQ(world->grids.Current(10, 11), (Cell{Fish, 1, 0}));
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), 2);
}

// A newborn whose stomach was drawn as 0 starves on its first turn; one with
// more lives on. The seeds give both outcomes.
TEST(SharkTurn, NewbornWithEmptyStomachStarvesNextGeneration)
{
    bool sawStarved = false;
    bool sawSurvivor = false;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        auto world = MakeWorld(SimParams{0, 1000, 0, 10, 0});
        SeedRandom(*world, seed);
        world->priorities[41][41] = 1;
        Put(*world, 40, 40, Shark, 10, 20);
        std::mt19937 engine(seed);
        const std::int32_t stomach = ExpectedDraw(engine, 5);
        StepGeneration(*world);
        ASSERT_EQ(world->grids.Current(41, 41), (Cell{Shark, 0, stomach}));
        StepGeneration(*world);
        if (stomach == 0) {
            sawStarved = true;
            EXPECT_EQ(world->grids.Current(41, 41), Cell{}) << seed;
        } else {
            sawSurvivor = true;
            EXPECT_EQ(world->grids.Current(41, 41), (Cell{Shark, 1, stomach - 1})) << seed;
        }
        EXPECT_EQ(world->grids.Current(40, 40), (Cell{Shark, 2, 18})) << seed;
    }
    EXPECT_TRUE(sawStarved);
    EXPECT_TRUE(sawSurvivor);
}

// Stomach and timer updates wrap instead of overflowing.
TEST(SharkTurn, StomachWrapsAtThirtyTwoBits)
{
    auto world = MakeWorld(SimParams{0, 1000, 0, 1000, 0});
    Put(*world, 5, 5, Shark, INT32_MAX, INT32_MAX - 3);
    Put(*world, 5, 6, Fish, 0);
    StepGeneration(*world);
    // INT32_MAX - 3 + 8 - 1 = INT32_MAX + 4, which wraps to INT32_MIN + 3.
    EXPECT_EQ(world->grids.Current(5, 5), (Cell{Shark, INT32_MIN, INT32_MIN + 3}));
    StepGeneration(*world);  // the wrapped stomach is negative: it starves
    EXPECT_EQ(world->grids.Current(5, 5), Cell{});
}

// A run is fixed by its seed: two worlds started alike stay alike, and a
// different seed gives a different ocean.
std::unique_ptr<OceanWorld> RunFromSeed(std::uint32_t seed, int generations)
{
    auto world = MakeWorld();
    InitializeOcean(*world, seed);
    PutInFish(*world);
    PutInSharks(*world);
    for (int i = 0; i < generations; ++i) StepGeneration(*world);
    return world;
}

TEST(StepGeneration, SameSeedGivesIdenticalRuns)
{
    const auto first = RunFromSeed(7, 250);
    const auto second = RunFromSeed(7, 250);
    const auto other = RunFromSeed(8, 250);
    EXPECT_EQ(CurrentGrid(*first), CurrentGrid(*second));
    EXPECT_EQ(first->random, second->random);
    EXPECT_EQ(first->Iterations, 250);
    EXPECT_GT(CountKind(CurrentGrid(*first), Fish) + CountKind(CurrentGrid(*first), Shark), 0);
    EXPECT_NE(CurrentGrid(*first), CurrentGrid(*other));
}

}  // namespace
}  // namespace pelik
