#pragma once

// The whole state of the ocean simulation: the two grids, the birth
// priorities, the user parameters, the generation counter and the one
// random source. The step and the commands work on it.

#include "sim/ocean_grids.h"
#include "sim/ocean_types.h"

#include <cstdint>
#include <random>

namespace pelik {

struct OceanWorld {
    // 100 x 100.
    OceanWorld() = default;
    // An ocean of that size, refused before anything is allocated when it
    // cannot be made here (see RequireOceanFits in ocean_limits.h).
    explicit OceanWorld(OceanSize size);

    OceanSize Size() const { return grids.Size(); }
    int Width() const { return grids.Width(); }
    int Height() const { return grids.Height(); }

    // The grids and the priorities always have the world's size.
    OceanGrids grids;  // the current grid and the next grid, all zero outside a step
    PriorityGrid priorities;
    SimParams params{};
    std::int32_t Iterations = 0;
    std::mt19937 random{};
};

}  // namespace pelik
