/*
 * Gives a new world its size, in grids, priorities and params alike.
 */
#include "sim/ocean_world.h"

#include "sim/ocean_limits.h"

namespace pelik {

OceanWorld::OceanWorld(OceanSize size) : grids(RequireOceanFits(size)), priorities(size)
{
    params.Width = size.width;
    params.Height = size.height;
}

}  // namespace pelik
