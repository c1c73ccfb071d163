/*
 * Defines the process's one world, reachable from elsewhere only through World().
 */
#include "ui/ocean_world_instance.h"

namespace pelik {
namespace {

OceanWorld TheWorld;

}  // namespace

OceanWorld& World() { return TheWorld; }

}  // namespace pelik
