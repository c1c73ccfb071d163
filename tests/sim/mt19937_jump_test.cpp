#include "sim/mt19937_jump.h"

#include "sim/mt19937_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace pelik {
namespace {

// The engine's output transform, written out from its published constants.
std::uint32_t Temper(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

// Engines at telling places in their block: fresh from seeding (block used
// up before the first draw), one draw in, mid-block, at the last word, and at
// the end of a block reached by drawing.
std::vector<std::mt19937> EnginesAtSeveralPositions()
{
    std::vector<std::mt19937> engines;
    for (std::uint64_t drawn : {0u, 1u, 300u, 623u, 624u, 1000u}) {
        std::mt19937& engine = engines.emplace_back(7u + static_cast<std::uint32_t>(drawn));
        engine.discard(drawn);
    }
    return engines;
}

TEST(Mt19937State, RoundTripsAndNamesTheNextWord)
{
    for (std::mt19937 engine : EnginesAtSeveralPositions()) {
        const Mt19937State state = ReadState(engine);
        std::mt19937 copy(1u);
        WriteState(copy, state);
        EXPECT_EQ(copy, engine);

        ASSERT_LE(state.position, 624u);
        if (state.position < 624u) {
            EXPECT_EQ(engine(), Temper(state.words[state.position]));
            EXPECT_EQ(ReadState(engine).position, state.position + 1);
        }
    }
}

TEST(Mt19937State, SeedingLeavesTheBlockUsedUp)
{
    const Mt19937State state = ReadState(std::mt19937(5489u));
    EXPECT_EQ(state.position, 624u);
    EXPECT_EQ(state.words[0], 5489u);  // the seed itself is the first word
}

// Distances around every block boundary a jump can cross, polynomials of
// every size, and long distances.
const std::vector<std::uint64_t> JumpDistances = {0,     1,     2,     300,    323,     376,     623,
                                                  624,   625,   1000,  1247,   1248,    1249,    1872,
                                                  19936, 19937, 19938, 100000, 1234567, 10000000};

TEST(JumpAhead, MatchesDiscardFromEveryPosition)
{
    for (const std::mt19937& start : EnginesAtSeveralPositions()) {
        for (std::uint64_t distance : JumpDistances) {
            std::mt19937 jumped = start;
            std::mt19937 discarded = start;
            JumpAhead(jumped, distance);
            discarded.discard(distance);
            ASSERT_EQ(jumped, discarded) << "distance " << distance;
        }
    }
}

// As far as discard goes in under a second, from an engine mid-block; longer
// jumps are checked against each other below.
TEST(JumpAhead, MatchesDiscardFarAway)
{
    const std::uint64_t distance = (std::uint64_t{1} << 27) + 12345;
    std::mt19937 jumped(42u);
    std::mt19937 discarded(42u);
    discarded.discard(77);
    jumped.discard(77);
    JumpAhead(jumped, distance);
    discarded.discard(distance);
    EXPECT_EQ(jumped, discarded);
}

// Every distance over two blocks, from engines at both ends of a block: no
// position within the target block and no boundary case is skipped.
TEST(JumpAhead, MatchesDiscardAtEveryShortDistance)
{
    std::mt19937 fresh(99u);
    std::mt19937 midBlock(99u);
    midBlock.discard(5000);
    for (const std::mt19937& start : {fresh, midBlock}) {
        std::mt19937 discarded = start;
        for (std::uint64_t distance = 0; distance <= 1300; ++distance) {
            std::mt19937 jumped = start;
            JumpAhead(jumped, distance);
            ASSERT_EQ(jumped, discarded) << "distance " << distance;
            discarded.discard(1);
        }
    }
}

// Far beyond what discard can check in a test: a jump splits into two jumps,
// and the numbers drawn after it are the engine's own.
TEST(JumpAhead, LongJumpsComposeAndKeepDrawing)
{
    const std::uint64_t far = 8589934588u;  // 2147483647 placements of four draws
    for (std::uint64_t first :
         {std::uint64_t{1}, std::uint64_t{623}, std::uint64_t{624}, std::uint64_t{4294967296}}) {
        std::mt19937 once(3u);
        std::mt19937 twice(3u);
        JumpAhead(once, far);
        JumpAhead(twice, first);
        JumpAhead(twice, far - first);
        ASSERT_EQ(once, twice) << first;
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(once(), twice());
    }
    std::mt19937 huge(3u);
    JumpAhead(huge, UINT64_MAX);
    EXPECT_LE(ReadState(huge).position, 624u);
}

}  // namespace
}  // namespace pelik
