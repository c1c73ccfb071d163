#pragma once

// The operations a user triggers between generations. None of them paints
// or shows anything; the window does that.

#include "sim/ocean_world.h"

#include <cstdint>

namespace pelik {

// Counts of fish and sharks, which on the largest oceans pass 2^31.
struct PopulationCount {
    std::int64_t fish = 0;
    std::int64_t sharks = 0;

    friend bool operator==(const PopulationCount&, const PopulationCount&) = default;
};

// Gives the ocean the size its parameters ask for (Width x Height), empties
// it, seeds the random source from the clock, draws new priorities and sets
// Iterations to 0. The parameters are kept. Returns the seed, which
// InitializeOcean(world, seed) repeats. A size that cannot be made is
// refused as a new world's is (ocean_limits.h), and the world stays as it was.
std::uint32_t InitializeOcean(OceanWorld& world);

// The same with a given seed in place of the clock, for repeatable runs.
void InitializeOcean(OceanWorld& world, std::uint32_t seed);

// The same on an ocean of the given size, which becomes the parameters'.
void InitializeOcean(OceanWorld& world, std::uint32_t seed, OceanSize size);

// Zeroes every cell of the current grid; nothing else changes.
void ClearOcean(OceanWorld& world);

// One draw in 0..PriorityRange-1 per cell, in scan order: width x height draws.
void SeedPriorities(OceanWorld& world);

// Scatter FishBeginPop fish (SharksBeginPop sharks) at random cells, over
// whatever stood there; a cell drawn twice holds one creature.
void PutInFish(OceanWorld& world);
void PutInSharks(OceanWorld& world);

PopulationCount CountPopulation(const OceanWorld& world);

// What a cell holds once a kind is put there by hand: a newborn (breed
// timer 0), a shark with a full stomach of SharksStomachSize, water all
// zero. Nothing is drawn from the random source, so a hand-drawn ocean
// leaves the run that follows as exact as one of scattered creatures.
Cell PlacedCell(CellKind kind, const SimParams& params);

}  // namespace pelik
