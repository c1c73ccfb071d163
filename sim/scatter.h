#pragma once

// Scattering many creatures at once. The plain way draws every placement in
// turn; for large counts the jumping way skips ahead to the placements that
// decide the grid. Both leave the same grid and the same random engine.

#include "ocean_world.h"
#include "placement.h"

#include <cstdint>

namespace pelik {

// Up to this many placements the plain loop is quicker than a jump.
constexpr std::int32_t PlainScatterLimit = 400000;

// How many placements the jumping scatter replays at a time: enough to hit
// each of the 10,000 cells with near certainty (all but about 1 in 50).
constexpr std::int32_t ScatterChunkPlacements = 131072;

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
