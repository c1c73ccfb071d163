// The grids' accessors: whatever a loader, a script or a test writes into a
// cell reads back exactly, in both grids, at any age of the world.

#include "sim/ocean_grids.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <memory>

namespace pelik {
namespace {

using testing::CountKind;
using testing::CurrentGrid;
using testing::IsAllZero;
using testing::MakeWorld;
using testing::NextGrid;

// Values at the edges of every field, for every kind a cell can hold.
const Cell EdgeCells[] = {
    {Fish, INT32_MAX, 0},
    {Fish, INT32_MIN, INT32_MIN},
    {Fish, -1, 7},
    {Shark, INT32_MIN, INT32_MAX},
    {Shark, INT32_MAX, INT32_MIN},
    {Empty, INT32_MAX, -3},
    {Empty, 0, 0},
    {127, 5, 6},
    {-128, INT32_MIN, 1},
    {-1, 2, 3},
    {Fish, 0, INT32_MAX},
};

// Fish timers are kept against an age epoch that moves at every commit; the
// cells must not notice how far it has moved, wrapping included.
class GridsAtAnyAge : public ::testing::TestWithParam<int> {};

TEST_P(GridsAtAnyAge, EveryValueReadsBackExactly)
{
    auto world = MakeWorld();
    for (int i = 0; i < GetParam(); ++i) StepGeneration(*world);
    int n = 0;
    for (const Cell& cell : EdgeCells) {
        const int x = (n * 37) % world->Width();
        const int y = (n * 11 + 99) % world->Height();
        ++n;
        world->grids.SetCurrent(x, y, cell);
        world->grids.SetNext(y, x, cell);
        EXPECT_EQ(world->grids.Current(x, y), cell) << n;
        EXPECT_EQ(world->grids.CurrentKind(x, y), cell.kind) << n;
        EXPECT_EQ(world->grids.CurrentView().At(x, y), cell) << n;
        EXPECT_EQ(world->grids.Next(y, x), cell) << n;
        EXPECT_EQ(world->grids.NextView().At(y, x), cell) << n;
    }
    EXPECT_EQ(CountKind(CurrentGrid(*world), Fish), world->grids.CountCurrent(Fish));
    EXPECT_EQ(CountKind(CurrentGrid(*world), Shark), world->grids.CountCurrent(Shark));
}

INSTANTIATE_TEST_SUITE_P(Generations, GridsAtAnyAge, ::testing::Values(0, 1, 2, 37));

// A whole grid written and read back, and the two grids kept apart.
TEST(OceanGrids, WholeGridsRoundTripAndStayApart)
{
    auto world = MakeWorld();
    StepGeneration(*world);
    auto cells = std::make_unique<OceanGrid>();
    for (int x = 0; x < cells->Width(); ++x) {
        for (int y = 0; y < cells->Height(); ++y) {
            (*cells)[x][y] = Cell{(x * y) % 3, x * 1000 + y - 50000, y - x};
        }
    }
    SetCurrentGrid(world->grids, *cells);
    EXPECT_EQ(CurrentGrid(*world), *cells);
    EXPECT_TRUE(IsAllZero(NextGrid(*world)));
    world->grids.SetNext(3, 4, Cell{Shark, 1, 2});
    world->grids.ClearCurrent();
    EXPECT_TRUE(IsAllZero(CurrentGrid(*world)));
    EXPECT_EQ(world->grids.Next(3, 4), (Cell{Shark, 1, 2}));
    EXPECT_EQ(CountKind(NextGrid(*world), Shark), 1);
}

// Bytes hold the kinds: the painter's "kind without a colour" survives, and
// the counts see only fish and sharks.
TEST(OceanGrids, CountsOnlyFishAndSharks)
{
    auto world = MakeWorld();
    world->grids.SetCurrent(0, 0, Cell{Fish, 1, 0});
    world->grids.SetCurrent(0, 99, Cell{Fish, 1, 0});
    world->grids.SetCurrent(99, 64, Cell{Shark, 1, 1});
    world->grids.SetCurrent(50, 63, Cell{7, 0, 0});
    world->grids.SetCurrent(0, 99, Cell{-1, 0, 0});
    EXPECT_EQ(world->grids.CountCurrent(Fish), 1);
    EXPECT_EQ(world->grids.CountCurrent(Shark), 1);
    EXPECT_EQ(world->grids.CurrentKind(0, 99), -1);
    EXPECT_EQ(world->grids.CurrentKind(50, 63), 7);
}

// A copied world has buffers of its own: stepping or writing one leaves the
// other as it was, and both go on alike.
TEST(OceanGrids, CopiesAreWorldsOfTheirOwn)
{
    for (const OceanSize size : {DefaultOceanSize, OceanSize{40, 300}}) {
        auto world = MakeWorld(SimParams{}, size);
        world->params.FishBeginPop = 20 * size.width;
        world->params.SharksBeginPop = 8 * size.width;
        InitializeOcean(*world, 3);
        PutInFish(*world);
        PutInSharks(*world);
        for (int i = 0; i < 20; ++i) StepGeneration(*world);
        auto copy = std::make_unique<OceanWorld>(*world);
        auto assigned = MakeWorld();
        *assigned = *world;
        const OceanGrid before = CurrentGrid(*world);
        StepGeneration(*copy);
        copy->grids.SetCurrent(0, 0, Cell{Shark, 1, 1});
        EXPECT_TRUE(CurrentGrid(*world) == before);
        for (int i = 0; i < 30; ++i) {
            StepGeneration(*world);
            StepGeneration(*assigned);
        }
        EXPECT_TRUE(CurrentGrid(*world) == CurrentGrid(*assigned));
        EXPECT_TRUE(NextGrid(*world) == NextGrid(*assigned));
        EXPECT_EQ(world->random, assigned->random);
    }
}

// Counts come from the rows of fish and sharks, at any height, and hold
// more than 2^31 on the largest oceans.
TEST(OceanGrids, CountsAtAnyHeight)
{
    static_assert(std::numeric_limits<decltype(PopulationCount::fish)>::max() >=
                  std::int64_t{MaxOceanSide} * MaxOceanSide);
    for (const OceanSize size : {OceanSize{1, 1}, OceanSize{3, 64}, OceanSize{2, 65}, OceanSize{1, 65535},
                                 OceanSize{65535, 1}, OceanSize{7, 1000}}) {
        auto world = MakeWorld(SimParams{}, size);
        std::int64_t fish = 0;
        std::int64_t sharks = 0;
        for (int x = 0; x < size.width; ++x) {
            for (int y = 0; y < size.height; ++y) {
                const std::int32_t kind = (x + 2 * y) % 5 == 0 ? Shark : ((x * y) % 3 == 0 ? Fish : Empty);
                world->grids.SetCurrent(x, y, Cell{kind, 0, 1});
                fish += kind == Fish ? 1 : 0;
                sharks += kind == Shark ? 1 : 0;
            }
        }
        EXPECT_EQ(CountPopulation(*world), (PopulationCount{fish, sharks}))
            << size.width << " x " << size.height;
    }
}

}  // namespace
}  // namespace pelik
