#pragma once

// Scattering many creatures at once. The plain way draws every placement in
// turn; for large counts the jumping way skips ahead to the placements that
// decide the grid. Both leave the same grid and the same random engine.

#include "sim/ocean_world.h"
#include "sim/placement.h"

#include <cstdint>

namespace pelik {

// How many placements the jumping scatter replays at a time on an ocean of
// that many cells: enough to hit every cell in about 15 scatters out of 16
// whatever the ocean's size (the chance is exp(-cells * exp(-chunk / cells))),
// 120,000 for 100 x 100. Larger chunks replay more than they save, smaller
// ones jump more often.
std::int64_t ScatterChunkPlacements(std::int64_t cells);

// Up to this many placements the plain loop is as quick as jumping: a jump
// replays a chunk and costs about as much again in jumps (on 100 x 100, the
// plain loop takes about 4 ms for 150,000, and the jump stays near 5 ms
// while the plain loop grows by some 30 ns a placement). On oceans of some
// 8 x 10^7 cells and more it is above any count, and the scatter is always
// the plain loop: no jump can skip what a cover of every cell must replay.
std::int64_t PlainScatterLimit(std::int64_t cells);

// The memory a jumping scatter works with on an ocean of that many cells;
// 0 where it never jumps.
std::uint64_t ScatterWorkingBytes(std::int64_t cells);

// `count` placements by the rule, the plain or the jumping way by count;
// nothing at all when count is 0 or negative.
void Scatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count);

void PlainScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count);

// Only the last placement to land on a cell shows in the grid. So: jump to
// the last chunk of placements and replay it, then earlier chunks for cells
// not yet hit, until every cell is hit or the first placement is reached.
// The engine ends where the last placement leaves it.
void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count);
void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count,
                    std::int64_t chunkPlacements);

}  // namespace pelik
