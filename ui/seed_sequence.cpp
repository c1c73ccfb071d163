#include "ui/seed_sequence.h"

#include "sim/ocean_commands.h"

namespace pelik {

std::uint32_t SeedSequence::Initialize(OceanWorld& world)
{
    if (!next_) return InitializeOcean(world);
    const std::uint32_t seed = *next_;
    InitializeOcean(world, seed);
    // Unsigned, so 4294967295 is followed by 0.
    *next_ = seed + 1u;
    return seed;
}

}  // namespace pelik
