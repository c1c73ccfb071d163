#pragma once

// An ocean of any size filled at the default densities: 150 fish and 90
// sharks for every 10,000 cells, as the defaults put in a 100 x 100 one.

#include "sim/ocean_commands.h"

#include <memory>

namespace pelik {

inline std::unique_ptr<OceanWorld> FilledAtDefaultDensities(OceanSize size, std::uint32_t seed)
{
    auto world = std::make_unique<OceanWorld>(size);
    world->params.FishBeginPop = static_cast<std::int32_t>(150 * size.Cells() / 10000);
    world->params.SharksBeginPop = static_cast<std::int32_t>(90 * size.Cells() / 10000);
    InitializeOcean(*world, seed);
    PutInFish(*world);
    PutInSharks(*world);
    return world;
}

}  // namespace pelik
