/*
 * Draws every random number from the engine inside the world, so the same seed and calls repeat
 * the same results.
 */
#include "sim/random_source.h"

#include <chrono>

namespace pelik {

void SeedRandom(OceanWorld& world, std::uint32_t seed) { world.random.seed(seed); }

std::uint32_t ClockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return static_cast<std::uint32_t>(seconds);
}

std::uint32_t SeedRandomFromClock(OceanWorld& world)
{
    const std::uint32_t seed = ClockSeed();
    SeedRandom(world, seed);
    return seed;
}

std::int32_t RandomBelow(OceanWorld& world, std::int32_t n)
{
    // Returning before the draw leaves the engine where it was, as DrawsPerPlacement counts on,
    // and avoids a modulo by zero.
    if (n == 0) return 0;
    // The shift makes 32 bits fit a non-negative int32: 4294967295 becomes 2147483647.
    const auto draw = static_cast<std::int32_t>(world.random() >> 1);
    // draw is never negative, so even n == INT32_MIN or -1 cannot overflow here.
    return draw % n;
}

}  // namespace pelik
