#include "sim/ocean_commands.h"

#include "sim/random_source.h"
#include "sim/wrapping_int.h"

namespace pelik {
namespace {

// Draw order per placement: x, then y, then the creature's own fields.
Cell& RandomCell(OceanWorld& world)
{
    const std::int32_t x = RandomBelow(world, OceanSize);
    const std::int32_t y = RandomBelow(world, OceanSize);
    return world.current[x][y];
}

// Everything Initialize does, with the seeding of the random source in its
// place between clearing the ocean and drawing the priorities.
template <class Seeding>
void Reinitialize(OceanWorld& world, Seeding seedRandom)
{
    ClearOcean(world);
    seedRandom(world);
    SeedPriorities(world);
    world.Iterations = 0;
}

}  // namespace

void InitializeOcean(OceanWorld& world) { Reinitialize(world, SeedRandomFromClock); }

void InitializeOcean(OceanWorld& world, std::uint32_t seed)
{
    Reinitialize(world, [seed](OceanWorld& seeded) { SeedRandom(seeded, seed); });
}

void ClearOcean(OceanWorld& world) { world.current = OceanGrid{}; }

void SeedPriorities(OceanWorld& world)
{
    for (auto& column : world.priorities) {
        for (auto& priority : column) priority = RandomBelow(world, PriorityRange);
    }
}

void PutInFish(OceanWorld& world)
{
    for (std::int32_t i = 0; i < world.params.FishBeginPop; ++i) {
        Cell& cell = RandomCell(world);
        cell.kind = Fish;  // a shark's old stomach may stay; fish never read it
        cell.breedTimer = RandomBelow(world, WrappingDouble(world.params.FishGestation));
    }
}

void PutInSharks(OceanWorld& world)
{
    for (std::int32_t i = 0; i < world.params.SharksBeginPop; ++i) {
        Cell& cell = RandomCell(world);
        cell.kind = Shark;
        cell.breedTimer = RandomBelow(world, WrappingDouble(world.params.SharksGestation));
        cell.stomach = RandomBelow(world, WrappingDouble(world.params.SharksStomachSize));
    }
}

PopulationCount CountPopulation(const OceanWorld& world)
{
    PopulationCount count;
    for (const auto& column : world.current) {
        for (const Cell& cell : column) {
            if (cell.kind == Fish) ++count.fish;
            if (cell.kind == Shark) ++count.sharks;
        }
    }
    return count;
}

}  // namespace pelik
