#include "ocean_commands.h"

#include "random_source.h"
#include "scatter.h"

namespace pelik {

void InitializeOcean(OceanWorld& world) { InitializeOcean(world, ClockSeed()); }

void InitializeOcean(OceanWorld& world, std::uint32_t seed)
{
    ClearOcean(world);
    SeedRandom(world, seed);
    SeedPriorities(world);
    world.Iterations = 0;
}

void ClearOcean(OceanWorld& world) { world.current = OceanGrid{}; }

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
