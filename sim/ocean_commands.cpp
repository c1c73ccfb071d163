#include "sim/ocean_commands.h"

#include "sim/ocean_limits.h"
#include "sim/random_source.h"
#include "sim/scatter.h"

#include <utility>

namespace pelik {
namespace {

// The grids and priorities made anew at the size the parameters ask for,
// unless the world has it already; a size that cannot be made is refused
// before anything of the world changes.
void TakeParameterSize(OceanWorld& world)
{
    const OceanSize size = world.params.Size();
    if (size == world.Size()) return;
    OceanGrids grids(RequireOceanFits(size));
    PriorityGrid priorities(size);
    world.grids = std::move(grids);
    world.priorities = std::move(priorities);
}

// Everything Initialize does, with the seeding of the random source in its
// place between clearing the ocean and drawing the priorities.
// Returns the seed the seeding used.
template <class Seeding>
std::uint32_t Reinitialize(OceanWorld& world, Seeding seedRandom)
{
    TakeParameterSize(world);
    ClearOcean(world);
    const std::uint32_t seed = seedRandom(world);
    SeedPriorities(world);
    world.Iterations = 0;
    return seed;
}

}  // namespace

std::uint32_t InitializeOcean(OceanWorld& world) { return Reinitialize(world, SeedRandomFromClock); }

void InitializeOcean(OceanWorld& world, std::uint32_t seed)
{
    Reinitialize(world, [seed](OceanWorld& seeded) {
        SeedRandom(seeded, seed);
        return seed;
    });
}

void InitializeOcean(OceanWorld& world, std::uint32_t seed, OceanSize size)
{
    const SimParams before = world.params;
    world.params.Width = size.width;
    world.params.Height = size.height;
    try {
        InitializeOcean(world, seed);
    } catch (...) {
        world.params = before;
        throw;
    }
}

void ClearOcean(OceanWorld& world) { world.grids.ClearCurrent(); }

// The priorities lie column after column, x outer and y inner: scan order.
void SeedPriorities(OceanWorld& world)
{
    for (std::int32_t& priority : world.priorities.Values()) priority = RandomBelow(world, PriorityRange);
}

void PutInFish(OceanWorld& world) { Scatter(world, FishPlacement(world.params), world.params.FishBeginPop); }

void PutInSharks(OceanWorld& world)
{
    Scatter(world, SharkPlacement(world.params), world.params.SharksBeginPop);
}

PopulationCount CountPopulation(const OceanWorld& world)
{
    return PopulationCount{world.grids.CountCurrent(Fish), world.grids.CountCurrent(Shark)};
}

Cell PlacedCell(CellKind kind, const SimParams& params)
{
    return {kind, 0, kind == Shark ? params.SharksStomachSize : 0};
}

}  // namespace pelik
