// StepGeneration against a deliberately plain model of the same rules: one
// cell at a time, neighbours by modular arithmetic, no shortcuts. Any
// speed-up of the real step must keep every cell, every painted grid and
// every random draw identical to this model.

#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/random_source.h"
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace pelik {
namespace {

using testing::ExpectedDraw;

std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int Wrapped(int v) { return (v + OceanSize) % OceanSize; }

// Finds the eligible neighbour with the highest priority (0 counts), the
// first in visiting order on a tie. False when none is eligible.
bool ModelBirthCell(const OceanWorld& w, int x, int y, bool fishEligible, int& bx, int& by)
{
    std::int32_t best = -1;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int wx = Wrapped(x + dx);
            const int wy = Wrapped(y + dy);
            const std::int32_t kind = w.current[wx][wy].kind;
            const bool eligible = kind == Empty || (fishEligible && kind == Fish);
            if (eligible && w.priorities[wx][wy] > best) {
                best = w.priorities[wx][wy];
                bx = wx;
                by = wy;
            }
        }
    }
    return best >= 0;
}

void ModelFishTurn(OceanWorld& w, int x, int y)
{
    Cell& me = w.current[x][y];
    int bx = 0;
    int by = 0;
    if (me.breedTimer >= w.params.FishGestation && ModelBirthCell(w, x, y, false, bx, by)) {
        w.next[bx][by].kind = Fish;
        w.next[bx][by].breedTimer = 0;
        me.breedTimer = 0;
    }
    me.breedTimer = Plus(me.breedTimer, 1);
    w.next[x][y].kind = me.kind;
    w.next[x][y].breedTimer = me.breedTimer;
}

void ModelSharkTurn(OceanWorld& w, int x, int y)
{
    Cell& me = w.current[x][y];
    if (me.stomach <= 0) {
        me.kind = 0;
        me.breedTimer = 0;
        me.stomach = 0;
        return;
    }
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int wx = Wrapped(x + dx);
            const int wy = Wrapped(y + dy);
            if (w.current[wx][wy].kind == Fish && w.next[wx][wy].kind != Shark) {
                w.next[wx][wy] = Cell{0, 0, 0};
                me.stomach = Plus(me.stomach, 8);
            }
        }
    }
    int bx = 0;
    int by = 0;
    if (me.breedTimer >= w.params.SharksGestation && me.stomach > 5 &&
        ModelBirthCell(w, x, y, true, bx, by)) {
        w.next[bx][by].kind = Shark;
        w.next[bx][by].breedTimer = 0;
        w.next[bx][by].stomach = ExpectedDraw(w.random, 5);
        me.breedTimer = 0;
    }
    me.breedTimer = Plus(me.breedTimer, 1);
    me.stomach = Plus(me.stomach, -1);
    w.next[x][y] = me;
}

// One generation; the next grid as it stood before the commit goes to painted.
void ModelStep(OceanWorld& w, OceanGrid& painted)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            if (w.current[x][y].kind == Fish) ModelFishTurn(w, x, y);
            if (w.current[x][y].kind == Shark) ModelSharkTurn(w, x, y);
        }
    }
    painted = w.next;
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            w.current[x][y] = w.next[x][y];
            w.next[x][y] = Cell{0, 0, 0};
        }
    }
    w.Iterations = Plus(w.Iterations, 1);
}

std::string FirstDifference(const OceanGrid& actual, const OceanGrid& expected)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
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

enum class Fill { Commands, Chaos };

struct ModelCase {
    const char* name;
    SimParams params;
    Fill fill;
    std::int32_t priorityRange;  // small ranges give many ties
};

// Every field anywhere in its 32-bit range, leftovers in empty cells included.
void FillChaos(OceanWorld& w, std::uint32_t seed, std::int32_t priorityRange)
{
    std::mt19937 chaos(seed);
    std::uniform_int_distribution<std::int32_t> anyValue(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> smallValue(-3, 30);
    std::uniform_int_distribution<std::int32_t> kind(0, 2);
    std::uniform_int_distribution<std::int32_t> priority(0, priorityRange - 1);
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            const bool extreme = chaos() % 8 == 0;
            auto field = [&] { return extreme ? anyValue(chaos) : smallValue(chaos); };
            const std::int32_t k = kind(chaos);
            const std::int32_t timer = field();
            w.current[x][y] = Cell{k, timer, field()};
            w.priorities[x][y] = priority(chaos);
        }
    }
}

class ReferenceModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ReferenceModelTest, MatchesCellByCell)
{
    const ModelCase c = GetParam();
    constexpr std::uint32_t seed = 11;
    constexpr int generations = 300;

    auto world = std::make_unique<OceanWorld>();
    world->params = c.params;
    InitializeOcean(*world, seed);
    if (c.fill == Fill::Commands) {
        PutInFish(*world);
        PutInSharks(*world);
    } else {
        FillChaos(*world, seed, c.priorityRange);
    }
    auto model = std::make_unique<OceanWorld>(*world);
    auto painted = std::make_unique<OceanGrid>();
    auto modelPainted = std::make_unique<OceanGrid>();

    for (int generation = 1; generation <= generations; ++generation) {
        StepGeneration(*world, [&](const OceanGrid& next) { *painted = next; });
        ModelStep(*model, *modelPainted);
        ASSERT_EQ(*painted, *modelPainted)
            << "painted grid, generation " << generation << ", " << FirstDifference(*painted, *modelPainted);
        ASSERT_EQ(world->current, model->current)
            << "generation " << generation << ", " << FirstDifference(world->current, model->current);
        ASSERT_EQ(world->next, model->next) << "generation " << generation;
        ASSERT_EQ(world->random, model->random) << "generation " << generation;
        ASSERT_EQ(world->Iterations, model->Iterations);
    }
    // Also the unpainted path, which may commit differently.
    for (int generation = 1; generation <= 50; ++generation) {
        StepGeneration(*world);
        ModelStep(*model, *modelPainted);
        ASSERT_EQ(world->current, model->current) << "unpainted generation " << generation << ", "
                                                  << FirstDifference(world->current, model->current);
        ASSERT_EQ(world->next, model->next);
        ASSERT_EQ(world->random, model->random);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ReferenceModelTest,
    ::testing::Values(
        ModelCase{"Defaults", SimParams{}, Fill::Commands, PriorityRange},
        ModelCase{"Crowded", SimParams{6000, 3, 1500, 4, 12}, Fill::Commands, PriorityRange},
        ModelCase{"ZeroGestations", SimParams{3000, 0, 600, 0, 1}, Fill::Commands, PriorityRange},
        ModelCase{"NegativeParameters", SimParams{4000, -7, 2000, -3, -20}, Fill::Commands, PriorityRange},
        ModelCase{"WrappingParameters", SimParams{2000, 1073741824, 300, 1073741824, 1073741824},
                  Fill::Commands, PriorityRange},
        ModelCase{"StarvingSharks", SimParams{10000, 50, 10000, 25, 0}, Fill::Commands, PriorityRange},
        ModelCase{"ChaosManyTies", SimParams{0, 2, 0, 3, 0}, Fill::Chaos, 2},
        ModelCase{"ChaosExtremes", SimParams{0, INT32_MIN, 0, INT32_MAX, 0}, Fill::Chaos, 4},
        ModelCase{"ChaosNegativeGestation", SimParams{0, -1, 0, -1, 0}, Fill::Chaos, PriorityRange}),
    [](const ::testing::TestParamInfo<ModelCase>& test) { return test.param.name; });

}  // namespace
}  // namespace pelik
