#include "sim/scatter.h"

#include "sim/mt19937_jump.h"
#include "sim/ocean_commands.h"
#include "sim/random_source.h"
#include "tests/sim/scatter_reference.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pelik {
namespace {

using testing::CurrentGrid;
using testing::FishRule;
using testing::MakeWorld;
using testing::ModelOf;
using testing::ReferencePlacement;
using testing::ReferenceScatter;
using testing::ScatterRule;
using testing::SharkRule;

// Every cell holds something distinct, so a fish that fails to keep the old
// stomach, or a cell written that should not be, shows up.
std::unique_ptr<OceanWorld> BusyWorld(const SimParams& params, OceanSize size = DefaultOceanSize)
{
    auto world = MakeWorld(params, size);
    const int height = world->Height();
    for (int x = 0; x < world->Width(); ++x) {
        for (int y = 0; y < height; ++y) {
            world->grids.SetCurrent(x, y, Cell{(x + y) % 3, x * height + y + 1, 70000 + x * height + y});
        }
    }
    SeedRandom(*world, 2024);
    world->random.discard(333);  // mid-block, as after some earlier command
    return world;
}

std::string FirstDifference(const OceanGrid& actual, const OceanGrid& expected)
{
    int differing = 0;
    std::ostringstream text;
    for (int x = 0; x < actual.Width(); ++x) {
        for (int y = 0; y < actual.Height(); ++y) {
            const Cell& a = actual[x][y];
            const Cell& e = expected[x][y];
            if (a == e) continue;
            if (differing++ == 0) {
                text << "first at (" << x << "," << y << "): got {" << a.kind << "," << a.breedTimer << ","
                     << a.stomach << "} expected {" << e.kind << "," << e.breedTimer << "," << e.stomach
                     << "}; ";
            }
        }
    }
    if (differing == 0) return {};
    text << differing << " cells differ";
    return text.str();
}

// Same grid, same engine, and the same numbers drawn from it afterwards.
void ExpectSameWorld(OceanWorld& world, OceanGrid& expectedGrid, std::mt19937& expectedEngine)
{
    EXPECT_EQ(FirstDifference(CurrentGrid(world), expectedGrid), "");
    EXPECT_EQ(world.random, expectedEngine);
    // A run of 1000 draws is longer than one block of 624, so both engines must also refill alike.
    // The draws advance both engines, so this check comes last in a test.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(world.random(), expectedEngine()) << "draw " << i;
}

struct ScatterCase {
    const char* name;
    SimParams params;
    bool sharks;

    std::int32_t Count() const { return sharks ? params.SharksBeginPop : params.FishBeginPop; }
    // Rule feeds the reference and Placement the simulation. Each works out its ranges from the
    // same params, so a mistake in doubling on one side shows up as a difference.
    ScatterRule Rule() const { return sharks ? SharkRule(params) : FishRule(params); }
    PlacementRule Placement() const { return sharks ? SharkPlacement(params) : FishPlacement(params); }
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ScatterCase& test, std::ostream* out) { *out << test.name; }

// The plain loop's limit on 100 x 100, about 150,000.
const auto PlainScatterLimit100 = static_cast<std::int32_t>(PlainScatterLimit(DefaultOceanSize.Cells()));

// Fish 3 draws (defaults) or 2 (gestation 0, or doubled to 0 by wrapping);
// sharks 4, 3 or 2. Counts span the plain loop, its limit and the jump.
const ScatterCase Cases[] = {
    {"Fish1", SimParams{1, 5, 0, 0, 0}, false},
    {"Fish1000", SimParams{1000, 5, 0, 0, 0}, false},
    {"FishAtTheLimit", SimParams{PlainScatterLimit100, 5, 0, 0, 0}, false},
    {"FishPastTheLimit", SimParams{PlainScatterLimit100 + 1, 5, 0, 0, 0}, false},
    {"Fish100000", SimParams{100000, 5, 0, 0, 0}, false},
    {"Fish1000000", SimParams{1000000, 5, 0, 0, 0}, false},
    {"FishGestation0", SimParams{1000000, 0, 0, 0, 0}, false},
    {"FishGestationDoublesTo0", SimParams{1000000, INT32_MIN, 0, 0, 0}, false},
    {"FishGestationDoublesToMin", SimParams{700000, 1073741824, 0, 0, 0}, false},
    {"Fish10Million", SimParams{10000000, 5, 0, 0, 0}, false},
    {"Sharks1", SimParams{0, 0, 1, 10, 10}, true},
    {"Sharks1000", SimParams{0, 0, 1000, 10, 10}, true},
    {"SharksPastTheLimit", SimParams{0, 0, PlainScatterLimit100 + 1, 10, 10}, true},
    {"Sharks1000000", SimParams{0, 0, 1000000, 10, 10}, true},
    {"SharksStomachDoublesToMinus2", SimParams{0, 0, 1000000, 0, INT32_MAX}, true},
    {"SharksNegativeAndStomach0", SimParams{0, 0, 600000, -3, 0}, true},
    {"SharksBothDoubleTo0", SimParams{0, 0, 600000, INT32_MIN, INT32_MIN}, true},
    {"Sharks10Million", SimParams{0, 0, 10000000, 10, 10}, true},
};

class ScatterMatchesPlainLoop : public ::testing::TestWithParam<ScatterCase> {};

TEST_P(ScatterMatchesPlainLoop, ThroughTheCommand)
{
    const ScatterCase& test = GetParam();
    auto world = BusyWorld(test.params);
    // Copied before any placement, so both sides start from the same cells and the same engine
    // position.
    auto expected = ModelOf(*world);
    ReferenceScatter(expected->random, expected->current, test.Rule(), test.Count());
    if (test.sharks) {
        PutInSharks(*world);
    } else {
        PutInFish(*world);
    }
    ExpectSameWorld(*world, expected->current, expected->random);
}

// Calls the jumping scatter directly, so that small counts such as the single placement of Fish1
// go through it too, whichever way the command would take for them.
TEST_P(ScatterMatchesPlainLoop, JumpingAtAnyCount)
{
    const ScatterCase& test = GetParam();
    auto world = BusyWorld(test.params);
    auto expected = ModelOf(*world);
    ReferenceScatter(expected->random, expected->current, test.Rule(), test.Count());
    JumpingScatter(*world, test.Placement(), test.Count());
    ExpectSameWorld(*world, expected->current, expected->random);
}

INSTANTIATE_TEST_SUITE_P(Populations, ScatterMatchesPlainLoop, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ScatterCase>& test) { return test.param.name; });

// Small chunks make the walk back go through many chunks, and with few
// placements it reaches the first one while cells are still untouched.
struct ChunkCase {
    std::int32_t count;
    std::int32_t chunk;
};

TEST(JumpingScatter, WalksBackThroughManyChunks)
{
    const ScatterCase kinds[] = {{"Fish", SimParams{0, 5, 0, 0, 0}, false},
                                 {"FishTwoDraws", SimParams{0, 0, 0, 0, 0}, false},
                                 {"Sharks", SimParams{0, 0, 0, 10, 10}, true}};
    // Covers even and uneven splits: 5000 in chunks of 7 is 714 full chunks and 2 placements over,
    // while 300 in chunks of 1 leaves at least 9700 cells untouched. The last pair asks for a
    // chunk of 0, which must still give the plain loop's result.
    const ChunkCase chunks[] = {{300, 1}, {5000, 7}, {20000, 997}, {60000, 4096}, {150000, 40000}, {5, 0}};
    for (const ScatterCase& kind : kinds) {
        for (const ChunkCase& chunk : chunks) {
            SCOPED_TRACE(std::string(kind.name) + " count " + std::to_string(chunk.count) + " chunk " +
                         std::to_string(chunk.chunk));
            auto world = BusyWorld(kind.params);
            auto expected = ModelOf(*world);
            ReferenceScatter(expected->random, expected->current, kind.Rule(), chunk.count);
            JumpingScatter(*world, kind.Placement(), chunk.count, chunk.chunk);
            ExpectSameWorld(*world, expected->current, expected->random);
        }
    }
}

TEST(JumpingScatter, ZeroOrNegativeCountChangesNothing)
{
    for (std::int32_t count : {0, -1, INT32_MIN}) {
        auto world = BusyWorld(SimParams{});
        // A full copy, because the engine must stay unchanged as well as the grid: a count of zero
        // or less may not draw a number.
        auto before = std::make_unique<OceanWorld>(*world);
        JumpingScatter(*world, SharkPlacement(world->params), count);
        EXPECT_EQ(FirstDifference(CurrentGrid(*world), CurrentGrid(*before)), "") << count;
        EXPECT_EQ(world->random, before->random) << count;
    }
}

// How many numbers one placement takes from the engine, found by watching
// the reference placement rather than by rule.
std::uint64_t DrawsOfOnePlacement(const std::mt19937& engine, const ScatterRule& rule)
{
    std::mt19937 placed = engine;
    auto grid = std::make_unique<OceanGrid>();
    ReferencePlacement(placed, *grid, rule);
    // A fresh copy of the engine skips 1, 2, 3 and so on draws until it equals the one that made
    // the placement. A shark with both ranges non-zero takes 4, so 8 leaves room.
    for (std::uint64_t draws = 1; draws <= 8; ++draws) {
        std::mt19937 skipped = engine;
        skipped.discard(draws);
        if (skipped == placed) return draws;
    }
    ADD_FAILURE() << "a placement took more than 8 draws";
    return 0;
}

// Counts too large for the plain loop. The grid is decided by the last
// placements: jump (checked against discard elsewhere) to the last 300,000,
// replay them the plain way, and require that they hit every cell (they do,
// unless in about 1 case in 10^9), then compare everything.
const ScatterCase HugeCases[] = {
    {"FishBillion", SimParams{1000000000, 5, 0, 0, 0}, false},
    {"FishMostTwoDraws", SimParams{INT32_MAX, INT32_MIN, 0, 0, 0}, false},
    {"SharksMost", SimParams{0, 0, INT32_MAX, 10, 10}, true},
    {"SharksMostThreeDraws", SimParams{0, 0, INT32_MAX, 1073741824, INT32_MIN}, true},
};

// The reference replays the last `tail` placements after jumping to them,
// and must have hit every cell; then everything must agree.
void ExpectHugeScatterAsReplayed(const ScatterCase& test, OceanSize size, std::int64_t tail)
{
    auto world = BusyWorld(test.params, size);
    auto expected = ModelOf(*world);
    const std::uint64_t draws = DrawsOfOnePlacement(world->random, test.Rule());
    JumpAhead(expected->random, static_cast<std::uint64_t>(test.Count() - tail) * draws);
    const int height = world->Height();
    std::vector<bool> hit(static_cast<std::size_t>(world->Size().Cells()), false);
    for (std::int64_t i = 0; i < tail; ++i) {
        const auto [x, y] = ReferencePlacement(expected->random, expected->current, test.Rule());
        hit[static_cast<std::size_t>(x) * height + y] = true;
    }
    ASSERT_EQ(std::count(hit.begin(), hit.end(), true), world->Size().Cells());

    if (test.sharks) {
        PutInSharks(*world);
    } else {
        PutInFish(*world);
    }
    ExpectSameWorld(*world, expected->current, expected->random);
}

class HugeScatter : public ::testing::TestWithParam<ScatterCase> {};

TEST_P(HugeScatter, MatchesTheLastPlacementsReplayed)
{
    ExpectHugeScatterAsReplayed(GetParam(), DefaultOceanSize, 300000);
}

INSTANTIATE_TEST_SUITE_P(Populations, HugeScatter, ::testing::ValuesIn(HugeCases),
                         [](const ::testing::TestParamInfo<ScatterCase>& test) { return test.param.name; });

// The scatter on oceans of other shapes: x below the width, then y below
// the height, and exact at any count, the plain way below the plain loop's
// limit for that many cells and jumping above it.
struct ShapedScatterCase {
    const char* name;
    OceanSize size;
    ScatterCase scatter;
};

void PrintTo(const ShapedScatterCase& test, std::ostream* out) { *out << test.name; }

std::int32_t PastTheLimit(OceanSize size)
{
    return static_cast<std::int32_t>(PlainScatterLimit(size.Cells()) + 1);
}

const ShapedScatterCase ShapedCases[] = {
    {"Fish1x1", {1, 1}, {"", SimParams{1000, 5, 0, 0, 0}, false}},
    {"Sharks1x1PastTheLimit", {1, 1}, {"", SimParams{0, 0, PastTheLimit({1, 1}), 10, 10}, true}},
    {"Fish3x3PastTheLimit", {3, 3}, {"", SimParams{PastTheLimit({3, 3}), 5, 0, 0, 0}, false}},
    {"Sharks7x13", {7, 13}, {"", SimParams{0, 0, 5000, 10, 10}, true}},
    {"Fish7x13PastTheLimit", {7, 13}, {"", SimParams{PastTheLimit({7, 13}), 5, 0, 0, 0}, false}},
    {"Fish1x50", {1, 50}, {"", SimParams{3000, 0, 0, 0, 0}, false}},
    {"Sharks50x1PastTheLimit", {50, 1}, {"", SimParams{0, 0, PastTheLimit({50, 1}), -3, 0}, true}},
    {"Fish250x40", {250, 40}, {"", SimParams{PastTheLimit({250, 40}) - 1, 5, 0, 0, 0}, false}},
    {"Sharks250x40PastTheLimit", {250, 40}, {"", SimParams{0, 0, PastTheLimit({250, 40}), 10, 10}, true}},
    {"Fish300x300PastTheLimit", {300, 300}, {"", SimParams{PastTheLimit({300, 300}), 5, 0, 0, 0}, false}},
};

class ScatterAtSize : public ::testing::TestWithParam<ShapedScatterCase> {};

TEST_P(ScatterAtSize, ThroughTheCommandMatchesThePlainLoop)
{
    const ShapedScatterCase& test = GetParam();
    auto world = BusyWorld(test.scatter.params, test.size);
    auto expected = ModelOf(*world);
    ReferenceScatter(expected->random, expected->current, test.scatter.Rule(), test.scatter.Count());
    if (test.scatter.sharks) {
        PutInSharks(*world);
    } else {
        PutInFish(*world);
    }
    ExpectSameWorld(*world, expected->current, expected->random);
}

// Chunks small beside the ocean walk back through many of them.
TEST_P(ScatterAtSize, JumpingInSmallChunksMatchesThePlainLoop)
{
    const ShapedScatterCase& test = GetParam();
    auto world = BusyWorld(test.scatter.params, test.size);
    auto expected = ModelOf(*world);
    ReferenceScatter(expected->random, expected->current, test.scatter.Rule(), test.scatter.Count());
    JumpingScatter(*world, test.scatter.Placement(), test.scatter.Count(), world->Size().Cells() / 2 + 1);
    ExpectSameWorld(*world, expected->current, expected->random);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScatterAtSize, ::testing::ValuesIn(ShapedCases),
                         [](const ::testing::TestParamInfo<ShapedScatterCase>& test) {
                             return test.param.name;
                         });

// The largest populations on other oceans, a million cells among them,
// against the tail of placements that covers every cell.
struct HugeShapedCase {
    const char* name;
    OceanSize size;
    ScatterCase scatter;
    std::int64_t tail;
};

void PrintTo(const HugeShapedCase& test, std::ostream* out) { *out << test.name; }

class HugeScatterAtSize : public ::testing::TestWithParam<HugeShapedCase> {};

TEST_P(HugeScatterAtSize, MatchesTheLastPlacementsReplayed)
{
    const HugeShapedCase& test = GetParam();
    ExpectHugeScatterAsReplayed(test.scatter, test.size, test.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HugeScatterAtSize,
    ::testing::Values(
        HugeShapedCase{"FishMost1x1", {1, 1}, {"", SimParams{INT32_MAX, 5, 0, 0, 0}, false}, 1000},
        HugeShapedCase{"SharksMost7x13", {7, 13}, {"", SimParams{0, 0, INT32_MAX, 10, 10}, true}, 20000},
        HugeShapedCase{"FishMost250x40", {250, 40}, {"", SimParams{INT32_MAX, 5, 0, 0, 0}, false}, 400000},
        HugeShapedCase{
            "SharksMost300x300", {300, 300}, {"", SimParams{0, 0, INT32_MAX, 10, 10}, true}, 3000000},
        HugeShapedCase{
            "FishMost1000x1000", {1000, 1000}, {"", SimParams{INT32_MAX, 5, 0, 0, 0}, false}, 30000000}),
    [](const ::testing::TestParamInfo<HugeShapedCase>& test) { return test.param.name; });

}  // namespace
}  // namespace pelik
