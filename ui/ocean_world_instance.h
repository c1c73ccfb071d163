#pragma once

#include "sim/ocean_world.h"

namespace pelik {

// The window's one world, in static storage for the life of the process.
OceanWorld& World();

}  // namespace pelik
