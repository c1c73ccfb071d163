#include "sim/ocean_commands.h"

#include "sim/random_source.h"
#include "sim/scatter.h"

namespace pelik {
namespace {

// Everything Initialize does, with the seeding of the random source in its
// place between clearing the ocean and drawing the priorities.
// Returns the seed the seeding used.
template <class Seeding>
std::uint32_t Reinitialize(OceanWorld& world, Seeding seedRandom)
{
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

void ClearOcean(OceanWorld& world) { world.grids.ClearCurrent(); }

void SeedPriorities(OceanWorld& world)
{
    for (auto& column : world.priorities) {
        for (auto& priority : column) priority = RandomBelow(world, PriorityRange);
    }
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
