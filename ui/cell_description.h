#pragma once

// What one cell of the current grid holds, in a line a user reads when
// pointing at it: "Cell (12, 40): fish, breed timer 3, stomach 0, birth
// priority 512". Every field is shown as it is, for water too, since a
// drawn or loaded ocean is exact state.

#include "sim/ocean_world.h"

#include <string>

namespace pelik {

std::string DescribeCell(const OceanWorld& world, int x, int y);

}  // namespace pelik
