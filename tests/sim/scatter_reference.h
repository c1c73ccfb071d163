#pragma once

// The scatter as a plain loop on a separate engine, written from the rules
// (x below the width, y below the height, timer, then a shark's stomach; a range of 0 draws nothing; fish
// keep the old stomach) and sharing no code with the simulation.

#include "sim/ocean_world.h"
#include "tests/sim/sim_test_support.h"

#include <cstdint>
#include <random>

namespace pelik::testing {

struct ScatterRule {
    std::int32_t kind = Fish;
    std::int32_t timerRange = 0;
    std::int32_t stomachRange = 0;
};

// Twice v, reduced to 32 bits by way of 64-bit arithmetic.
inline std::int32_t DoubledParameter(std::int32_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(2 * static_cast<std::int64_t>(v)));
}

inline ScatterRule FishRule(const SimParams& params)
{
    return ScatterRule{Fish, DoubledParameter(params.FishGestation), 0};
}

inline ScatterRule SharkRule(const SimParams& params)
{
    return ScatterRule{Shark, DoubledParameter(params.SharksGestation),
                       DoubledParameter(params.SharksStomachSize)};
}

// One placement drawn from the engine and written into the grid; returns the
// cell it landed on.
inline Coordinates ReferencePlacement(std::mt19937& engine, OceanGrid& grid, const ScatterRule& rule)
{
    const std::int32_t x = ExpectedDraw(engine, grid.Width());
    const std::int32_t y = ExpectedDraw(engine, grid.Height());
    Cell& cell = grid[x][y];
    cell.kind = rule.kind;
    cell.breedTimer = ExpectedDraw(engine, rule.timerRange);
    if (rule.kind == Shark) cell.stomach = ExpectedDraw(engine, rule.stomachRange);
    return {x, y};
}

inline void ReferenceScatter(std::mt19937& engine, OceanGrid& grid, const ScatterRule& rule,
                             std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) ReferencePlacement(engine, grid, rule);
}

}  // namespace pelik::testing
