// StepGeneration against the plain model of tests/sim/reference_model.h,
// after every generation: the painted grid, both grids, the random engine
// and Iterations must be identical. The worlds are chosen to reach every
// shortcut of the real step: fish that only age, fish beside sharks that
// starve, fish eaten or overwritten before their turn, leftovers that a
// commit must clear, and parameters changed between generations; first on
// 100 x 100, then on oceans of many shapes, from 1 x 1, where every
// neighbour of a cell is the cell itself, to 1000 x 1000.

#include "tests/sim/reference_model.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/random_source.h"
#include "tests/sim/scatter_reference.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

namespace pelik {
namespace {

using testing::CurrentGrid;
using testing::ModelOf;
using testing::ModelWorld;
using testing::NextGrid;

std::string FirstDifference(const OceanGrid& actual, const OceanGrid& expected)
{
    if (actual.Size() != expected.Size()) return "the grids differ in size";
    for (int x = 0; x < actual.Width(); ++x) {
        for (int y = 0; y < actual.Height(); ++y) {
            const Cell& a = actual[x][y];
            const Cell& e = expected[x][y];
            if (a == e) continue;
            std::ostringstream out;
            out << "cell (" << x << ", " << y << "): got {" << a.kind << ", " << a.breedTimer << ", "
                << a.stomach << "}, model {" << e.kind << ", " << e.breedTimer << ", " << e.stomach << "}";
            return out.str();
        }
    }
    return "none";
}

enum class Fill { Commands, Chaos, Dense, NextNotZero };

// Changes made between two generations, to the world and the model alike.
using Interlude = void (*)(int generation, OceanWorld& world, ModelWorld& model);

struct ModelCase {
    const char* name;
    SimParams params;
    Fill fill;
    std::int32_t priorityRange = PriorityRange;  // small ranges give many ties
    Interlude between = nullptr;
};

// Every field anywhere in its 32-bit range, leftovers in empty cells and
// stomachs of fish included, now and then a kind no run makes.
void FillChaos(OceanWorld& w, std::uint32_t seed, std::int32_t priorityRange)
{
    std::mt19937 chaos(seed);
    std::uniform_int_distribution<std::int32_t> anyValue(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> smallValue(-3, 30);
    std::uniform_int_distribution<std::int32_t> kind(0, 2);
    std::uniform_int_distribution<std::int32_t> priority(0, priorityRange - 1);
    for (int x = 0; x < w.Width(); ++x) {
        for (int y = 0; y < w.Height(); ++y) {
            const bool extreme = chaos() % 8 == 0;
            auto field = [&] { return extreme ? anyValue(chaos) : smallValue(chaos); };
            const std::int32_t k = chaos() % 500 == 0 ? 7 : kind(chaos);
            const std::int32_t timer = field();
            w.grids.SetCurrent(x, y, Cell{k, timer, field()});
            w.priorities[x][y] = priority(chaos);
        }
    }
}

// No water at all: fish, old enough to breed, and one shark in eight, most
// about to starve. Water appears only where a shark starves during the scan,
// beside fish that had none when the scan began.
void FillDense(OceanWorld& w, std::uint32_t seed)
{
    std::mt19937 dense(seed);
    for (int x = 0; x < w.Width(); ++x) {
        for (int y = 0; y < w.Height(); ++y) {
            const bool shark = dense() % 8 == 0;
            const auto value = static_cast<std::int32_t>(dense() % 4);
            w.grids.SetCurrent(x, y, shark ? Cell{Shark, value, value - 1} : Cell{Fish, 20 + value, 0});
        }
    }
}

// The next grid should be zero between generations, but whatever stands in
// it is overwritten by the turns or committed as it is.
void FillNextNotZero(OceanWorld& w)
{
    PutInFish(w);
    PutInSharks(w);
    for (int i = 0; i < w.Width(); ++i) {
        w.grids.SetNext(i, (i * 37) % w.Height(), Cell{i % 3, i - 50, 2 * i - 90});
        w.grids.SetNext(i, (i * 11) % w.Height(), Cell{Fish, i, 0});
    }
}

void Fill(OceanWorld& w, const ModelCase& c, std::uint32_t seed)
{
    switch (c.fill) {
        case Fill::Commands:
            PutInFish(w);
            PutInSharks(w);
            break;
        case Fill::Chaos: FillChaos(w, seed, c.priorityRange); break;
        case Fill::Dense: FillDense(w, seed); break;
        case Fill::NextNotZero: FillNextNotZero(w); break;
    }
}

// Gestations typed into the window between generations, to the edges of
// their range, so that stored ages meet new thresholds mid-run.
void ChangeGestations(int generation, OceanWorld& world, ModelWorld& model)
{
    constexpr std::int32_t gestations[] = {0, 7, -1, 50, INT32_MIN, 3, INT32_MAX, 1, -2147483647, 12};
    if (generation % 15 != 0) return;
    const int i = generation / 15;
    world.params.FishGestation = model.params.FishGestation = gestations[i % 10];
    world.params.SharksGestation = model.params.SharksGestation = gestations[(i + 3) % 10];
}

// "Put in Fish" and "Put in Sharks" pressed during a run, the model
// scattering with the plain loop of the scatter tests.
void PutInMore(int generation, OceanWorld& world, ModelWorld& model)
{
    if (generation % 60 != 0) return;
    PutInFish(world);
    PutInSharks(world);
    testing::ReferenceScatter(model.random, model.current, testing::FishRule(model.params),
                              model.params.FishBeginPop);
    testing::ReferenceScatter(model.random, model.current, testing::SharkRule(model.params),
                              model.params.SharksBeginPop);
}

void ExpectSameAsModel(const OceanWorld& world, const ModelWorld& model, int generation)
{
    ASSERT_EQ(CurrentGrid(world), model.current)
        << "generation " << generation << ", " << FirstDifference(CurrentGrid(world), model.current);
    ASSERT_EQ(NextGrid(world), model.next) << "generation " << generation;
    ASSERT_EQ(world.random, model.random) << "generation " << generation;
    ASSERT_EQ(world.Iterations, model.Iterations) << "generation " << generation;
}

// Steps the world and the model side by side, painting the first
// `painted` generations, then `unpainted` more without a painter.
void StepBesideModel(OceanWorld& world, ModelWorld& model, const ModelCase& c, int painted, int unpainted)
{
    auto picture = std::make_unique<OceanGrid>(world.Size());
    auto modelPicture = std::make_unique<OceanGrid>(world.Size());
    for (int generation = 1; generation <= painted; ++generation) {
        StepGeneration(world, [&](const OceanView& next) { *picture = ToGrid(next); });
        testing::ModelStep(model, *modelPicture);
        ASSERT_EQ(*picture, *modelPicture)
            << "painted grid, generation " << generation << ", " << FirstDifference(*picture, *modelPicture);
        ExpectSameAsModel(world, model, generation);
        if (c.between != nullptr) c.between(generation, world, model);
    }
    for (int generation = painted + 1; generation <= painted + unpainted; ++generation) {
        StepGeneration(world);
        testing::ModelStep(model);
        ExpectSameAsModel(world, model, generation);
        if (c.between != nullptr) c.between(generation, world, model);
    }
}

class ReferenceModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ReferenceModelTest, MatchesAfterEveryGeneration)
{
    const ModelCase c = GetParam();
    constexpr std::uint32_t seed = 11;
    auto world = std::make_unique<OceanWorld>();
    world->params = c.params;
    InitializeOcean(*world, seed);
    Fill(*world, c, seed);
    auto model = ModelOf(*world);
    StepBesideModel(*world, *model, c, 300, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ReferenceModelTest,
    ::testing::Values(
        ModelCase{"Defaults", SimParams{}, Fill::Commands},
        ModelCase{"Crowded", SimParams{6000, 3, 1500, 4, 12}, Fill::Commands},
        ModelCase{"FullOfFish", SimParams{200000, 2, 0, 10, 10}, Fill::Commands},
        ModelCase{"ZeroGestations", SimParams{3000, 0, 600, 0, 1}, Fill::Commands},
        ModelCase{"NegativeParameters", SimParams{4000, -7, 2000, -3, -20}, Fill::Commands},
        ModelCase{"WrappingParameters", SimParams{2000, 1073741824, 300, 1073741824, 1073741824},
                  Fill::Commands},
        ModelCase{"StarvingSharks", SimParams{10000, 50, 10000, 25, 0}, Fill::Commands},
        ModelCase{"DenseNoWater", SimParams{0, 20, 0, 2, 0}, Fill::Dense},
        ModelCase{"DenseManyTies", SimParams{0, 0, 0, 0, 0}, Fill::Dense, 2},
        ModelCase{"ChaosManyTies", SimParams{0, 2, 0, 3, 0}, Fill::Chaos, 2},
        ModelCase{"ChaosExtremes", SimParams{0, INT32_MIN, 0, INT32_MAX, 0}, Fill::Chaos, 4},
        ModelCase{"ChaosNegativeGestation", SimParams{0, -1, 0, -1, 0}, Fill::Chaos},
        ModelCase{"NextGridNotZero", SimParams{3000, 4, 500, 6, 8}, Fill::NextNotZero},
        ModelCase{"FullOceanNextGridNotZero", SimParams{200000, 4, 0, 6, 8}, Fill::NextNotZero},
        ModelCase{"GestationsChangedMidRun", SimParams{2500, 5, 400, 10, 10}, Fill::Commands, PriorityRange,
                  ChangeGestations},
        ModelCase{"ChaosGestationsChangedMidRun", SimParams{0, 2, 0, 3, 0}, Fill::Chaos, 3, ChangeGestations},
        ModelCase{"PutInDuringRun", SimParams{700, 3, 150, 8, 6}, Fill::Commands, PriorityRange, PutInMore}),
    [](const ::testing::TestParamInfo<ModelCase>& test) { return test.param.name; });

// The same rules on oceans of other shapes. Below three cells a side the
// columns or rows around a cell repeat: with width 1 a cell's left and
// right neighbours are its own column, and on 1 x 1 every neighbour is the
// cell itself. At 63, 64 and 65 rows a column's rows fill one word of the
// step's row sets and spill into another; wide, tall and large oceans wrap
// far from 100. The populations are given per 10,000 cells.
struct Shape {
    OceanSize size;
    int painted;  // generations with a painter, then 50 without
};

SimParams AtDensity(SimParams params, OceanSize size)
{
    const auto scaled = [&](std::int32_t perTenThousand) {
        const std::int64_t count = std::int64_t{perTenThousand} * size.Cells() / 10000;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, perTenThousand > 0, INT32_MAX));
    };
    params.FishBeginPop = scaled(params.FishBeginPop);
    params.SharksBeginPop = scaled(params.SharksBeginPop);
    return params;
}

const ModelCase ShapedWorlds[] = {
    {"Defaults", SimParams{}, Fill::Commands},
    {"Crowded", SimParams{6000, 3, 1500, 4, 12}, Fill::Commands},
    {"FullOfFish", SimParams{200000, 2, 0, 10, 10}, Fill::Commands},
    {"StarvingSharks", SimParams{10000, 50, 10000, 25, 0}, Fill::Commands},
    {"DenseManyTies", SimParams{0, 0, 0, 0, 0}, Fill::Dense, 2},
    {"ChaosExtremes", SimParams{0, INT32_MIN, 0, INT32_MAX, 0}, Fill::Chaos, 4},
    {"ChaosGestationsChangedMidRun", SimParams{0, 2, 0, 3, 0}, Fill::Chaos, 3, ChangeGestations},
    {"NextGridNotZero", SimParams{3000, 4, 500, 6, 8}, Fill::NextNotZero},
    {"PutInDuringRun", SimParams{700, 3, 150, 8, 6}, Fill::Commands, PriorityRange, PutInMore},
};

const Shape SmallShapes[] = {
    {{1, 1}, 300},  {{1, 50}, 300},   {{50, 1}, 300},   {{2, 2}, 300},    {{2, 9}, 300},    {{9, 2}, 300},
    {{3, 3}, 300},  {{3, 64}, 300},   {{7, 13}, 300},   {{13, 7}, 300},   {{64, 64}, 300},  {{5, 63}, 300},
    {{5, 65}, 300}, {{65, 129}, 300}, {{101, 99}, 300}, {{250, 40}, 300}, {{40, 250}, 300}, {{2, 1000}, 300},
};

// A million cells, with fewer generations: the model takes a while; and
// the longest sides the engine takes.
const Shape LargeShapes[] = {{{1000, 1000}, 30}, {{1, 65535}, 60}, {{65535, 1}, 60}, {{2, 65535}, 40}};

using ShapedCase = std::tuple<ModelCase, Shape>;

class ReferenceModelAtSize : public ::testing::TestWithParam<ShapedCase> {};

TEST_P(ReferenceModelAtSize, MatchesAfterEveryGeneration)
{
    const auto& [shapeless, shape] = GetParam();
    ModelCase c = shapeless;
    c.params = AtDensity(c.params, shape.size);
    constexpr std::uint32_t seed = 11;
    auto world = std::make_unique<OceanWorld>();  // 100 x 100 until Initialize gives it its size
    world->params = c.params;
    InitializeOcean(*world, seed, shape.size);
    ASSERT_EQ(world->Size(), shape.size);
    Fill(*world, c, seed);
    auto model = ModelOf(*world);
    StepBesideModel(*world, *model, c, shape.painted, 50);
}

std::string ShapedName(const ::testing::TestParamInfo<ShapedCase>& test)
{
    const auto& [c, shape] = test.param;
    return std::string(c.name) + "_" + std::to_string(shape.size.width) + "x" +
           std::to_string(shape.size.height);
}

INSTANTIATE_TEST_SUITE_P(Small, ReferenceModelAtSize,
                         ::testing::Combine(::testing::ValuesIn(ShapedWorlds),
                                            ::testing::ValuesIn(SmallShapes)),
                         ShapedName);
INSTANTIATE_TEST_SUITE_P(Large, ReferenceModelAtSize,
                         ::testing::Combine(::testing::Values(ShapedWorlds[0], ShapedWorlds[1],
                                                              ShapedWorlds[5], ShapedWorlds[7],
                                                              ShapedWorlds[8]),
                                            ::testing::ValuesIn(LargeShapes)),
                         ShapedName);

// The commit on its own takes every cell of the next grid, leftovers and
// all, and zeroes the next grid.
TEST(CommitGenerationAgainstModel, TakesEveryCellOfTheNextGrid)
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 5);
    FillChaos(*world, 5, PriorityRange);
    for (int i = 0; i < world->Width(); ++i) {
        world->grids.SetNext(i, i, Cell{i % 3, INT32_MAX - i, -i});
        world->grids.SetNext((i * 7) % world->Width(), i, Cell{0, i, 1});
    }
    auto model = ModelOf(*world);
    CommitGeneration(*world);
    model->current = model->next;
    model->next = OceanGrid{};
    EXPECT_EQ(CurrentGrid(*world), model->current) << FirstDifference(CurrentGrid(*world), model->current);
    EXPECT_EQ(NextGrid(*world), model->next);
    // And the step that follows still agrees.
    StepGeneration(*world);
    testing::ModelStep(*model);
    EXPECT_EQ(CurrentGrid(*world), model->current) << FirstDifference(CurrentGrid(*world), model->current);
}

}  // namespace
}  // namespace pelik
