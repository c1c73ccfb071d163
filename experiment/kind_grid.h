#pragma once

// The kinds of an ocean's cells as the spatial measures read them: one byte
// a cell, column by column (x outer, y inner, as the step scans), 1 for a
// fish, 2 for a shark and 0 for anything else. The width and height are the
// grid's own, so the measures serve an ocean of any size.

#include "sim/ocean_grids.h"

#include <cstdint>
#include <vector>

namespace pelik::experiment {

struct KindGrid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> kinds;  // [x * height + y]

    std::int64_t Cells() const { return std::int64_t{width} * height; }
    std::uint8_t At(std::int32_t x, std::int32_t y) const
    {
        return kinds[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
                     static_cast<std::size_t>(y)];
    }
};

// The view's kinds, each cell that is neither a fish nor a shark as 0.
KindGrid KindsOf(const OceanView& view);
// The same into `grid`, reusing its memory.
void CopyKinds(const OceanView& view, KindGrid& grid);

}  // namespace pelik::experiment
