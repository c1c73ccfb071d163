/*
 * Draws a creature's cell and fields from the world's engine and writes them to the current grid
 * as a separate step, so a caller can draw without writing.
 */
#include "sim/placement.h"

#include "sim/random_source.h"
#include "sim/wrapping_int.h"

namespace pelik {

PlacementRule FishPlacement(const SimParams& params)
{
    return PlacementRule{Fish, WrappingDouble(params.FishGestation), 0};
}

PlacementRule SharkPlacement(const SimParams& params)
{
    return PlacementRule{Shark, WrappingDouble(params.SharksGestation),
                         WrappingDouble(params.SharksStomachSize)};
}

Placement DrawPlacement(OceanWorld& world, const PlacementRule& rule)
{
    Placement placement;
    // Separate statements fix the order of the draws; swapping two would change the ocean a seed
    // gives.
    placement.x = RandomBelow(world, world.Width());
    placement.y = RandomBelow(world, world.Height());
    placement.breedTimer = RandomBelow(world, rule.timerRange);
    if (rule.kind == Shark) placement.stomach = RandomBelow(world, rule.stomachRange);
    return placement;
}

void ApplyPlacement(OceanGrids& grids, const PlacementRule& rule, const Placement& placement)
{
    const std::int32_t stomach =
        rule.kind == Shark ? placement.stomach : grids.Current(placement.x, placement.y).stomach;
    grids.SetCurrent(placement.x, placement.y, Cell{rule.kind, placement.breedTimer, stomach});
}

// Must agree with DrawPlacement, because JumpingScatter multiplies by it to find a chunk's first
// draw. The default parameters give 3 for fish and 4 for sharks.
int DrawsPerPlacement(const PlacementRule& rule)
{
    const bool drawsStomach = rule.kind == Shark && rule.stomachRange != 0;
    return 2 + (rule.timerRange != 0 ? 1 : 0) + (drawsStomach ? 1 : 0);
}

}  // namespace pelik
