#pragma once

// Scattering many creatures at once. The plain way draws every placement in
// turn; for large counts the jumping way skips ahead to the placements that
// decide the grid. Both leave the same grid and the same random engine.

#include "sim/ocean_world.h"
#include "sim/placement.h"

#include <cstdint>

namespace pelik {

// Up to this many placements the plain loop is as quick as jumping (about
// 4 ms on the benchmark machine); beyond it the jump stays near 5 ms while the
// plain loop grows by some 30 ns a placement.
constexpr std::int32_t PlainScatterLimit = 150000;

// How many placements the jumping scatter replays at a time. 120,000 hit all
// 10,000 cells in about 15 scatters out of 16; the others need one more chunk.
// Larger chunks replay more than they save, smaller ones jump more often.
constexpr std::int32_t ScatterChunkPlacements = 120000;

// `count` placements by the rule, the plain or the jumping way by count;
// nothing at all when count is 0 or negative.
void Scatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count);

void PlainScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count);

// Only the last placement to land on a cell shows in the grid. So: jump to
// the last chunk of placements and replay it, then earlier chunks for cells
// not yet hit, until every cell is hit or the first placement is reached.
// The engine ends where the last placement leaves it.
void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count,
                    std::int32_t chunkPlacements = ScatterChunkPlacements);

}  // namespace pelik
