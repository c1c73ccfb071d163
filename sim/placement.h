#pragma once

// One creature dropped at a random cell by "Put in Fish" or "Put in Sharks":
// what it draws, in which order, and what it writes.

#include "sim/ocean_world.h"

#include <cstdint>

namespace pelik {

struct PlacementRule {
    CellKind kind = Fish;
    std::int32_t timerRange = 0;    // breedTimer = RandomBelow(timerRange)
    std::int32_t stomachRange = 0;  // sharks only: stomach = RandomBelow(stomachRange)
};

// The ranges are twice the parameters, wrapping at 32 bits.
PlacementRule FishPlacement(const SimParams& params);
PlacementRule SharkPlacement(const SimParams& params);

struct Placement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t breedTimer = 0;
    std::int32_t stomach = 0;
};

// Draws x below the width, then y below the height, then the timer, then
// (sharks only) the stomach.
Placement DrawPlacement(OceanWorld& world, const PlacementRule& rule);

// Whatever stood in the cell of the current grid is replaced, except that a
// fish keeps the old stomach value, which fish never read.
void ApplyPlacement(OceanGrids& grids, const PlacementRule& rule, const Placement& placement);

// Engine draws per placement: two for the cell and one for each field whose
// range is not 0 (RandomBelow(0) draws nothing).
int DrawsPerPlacement(const PlacementRule& rule);

}  // namespace pelik
