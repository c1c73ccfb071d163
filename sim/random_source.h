#pragma once

// The simulation's only source of chance: the world's Mersenne Twister,
// seeded from one 32-bit value so that every run can be repeated.

#include "sim/ocean_world.h"

#include <cstdint>

namespace pelik {

void SeedRandom(OceanWorld& world, std::uint32_t seed);

// The wall-clock seconds since the epoch, truncated to 32 bits.
std::uint32_t ClockSeed();

// Returns the seed it used, so that the run can be repeated.
std::uint32_t SeedRandomFromClock(OceanWorld& world);

// 0 without drawing when n is 0; otherwise a draw in 0..2147483647 modulo n
// with truncating division, so the result lies in 0..|n|-1.
std::int32_t RandomBelow(OceanWorld& world, std::int32_t n);

}  // namespace pelik
