#include "sim/random_source.h"

#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

namespace pelik {
namespace {

using testing::ExpectedDraw;
using testing::MakeWorld;

TEST(RandomBelow, ZeroGivesZeroWithoutDrawing)
{
    auto world = MakeWorld();
    SeedRandom(*world, 99);
    const std::mt19937 before = world->random;
    EXPECT_EQ(RandomBelow(*world, 0), 0);
    EXPECT_EQ(world->random, before);
}

// Every non-zero n takes exactly one draw, and the result never leaves
// 0..|n|-1, whatever the sign of n.
class RandomBelowRange : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(RandomBelowRange, OneDrawReducedModuloMagnitude)
{
    const std::int32_t n = GetParam();
    auto world = MakeWorld();
    std::mt19937 expected;
    for (std::uint32_t seed : {0u, 1u, 11u, 4294967295u}) {
        SeedRandom(*world, seed);
        expected.seed(seed);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(RandomBelow(*world, n), ExpectedDraw(expected, n)) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(world->random, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(SignsAndExtremes, RandomBelowRange,
                         ::testing::Values(1, 2, 5, 100, 1000, INT32_MAX, -1, -2, -7, -1000, INT32_MIN + 1,
                                           INT32_MIN));

TEST(RandomBelow, MinusOneAndOneAlwaysGiveZero)
{
    auto world = MakeWorld();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(RandomBelow(*world, -1), 0);
        EXPECT_EQ(RandomBelow(*world, 1), 0);
    }
}

// -2147483648 exceeds every draw in magnitude, so the draw itself comes back:
// the engine's well-known 10,000th output for its default seed 5489,
// 4123659995, without its lowest bit.
TEST(RandomBelow, MostNegativeReturnsTheDrawUnchanged)
{
    auto world = MakeWorld();
    SeedRandom(*world, 5489);
    for (int i = 0; i < 9999; ++i) RandomBelow(*world, INT32_MIN);
    EXPECT_EQ(RandomBelow(*world, INT32_MIN), 2061829997);
}

TEST(RandomBelow, SameSeedRepeatsTheSequence)
{
    auto first = MakeWorld();
    auto second = MakeWorld();
    SeedRandom(*first, 123456789);
    SeedRandom(*second, 123456789);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomBelow(*first, 1000), RandomBelow(*second, 1000));
}

}  // namespace
}  // namespace pelik
