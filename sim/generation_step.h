#pragma once

#include "sim/ocean_world.h"

#include <functional>

namespace pelik {

// Receives the next grid after the scan and before the commit; the window
// paints it, a caller without a window passes nothing.
using PaintNext = std::function<void(const OceanView&)>;

// One whole generation: every creature of the current grid takes its turn in
// scan order (x outer, y inner) writing into the next grid, the next grid is
// handed to paintNext, committed, and Iterations grows by one.
void StepGeneration(OceanWorld& world, const PaintNext& paintNext = {});

// The current grid takes the next grid's cells and the next grid is zeroed.
void CommitGeneration(OceanWorld& world);

}  // namespace pelik
