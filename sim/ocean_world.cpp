#include "sim/ocean_world.h"

#include "sim/ocean_limits.h"

namespace pelik {

OceanWorld::OceanWorld(OceanSize size) : grids(RequireOceanFits(size)), priorities(size) {}

}  // namespace pelik
