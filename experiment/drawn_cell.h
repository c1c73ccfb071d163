#pragma once

// A cell put in by hand, with the mouse or from a list: water, a newborn
// fish, or a newborn shark with a stomach of the stomach size. Every front
// end that draws gives its creatures these fields, so that a drawn ocean is
// the same wherever it was drawn.

#include "sim/ocean_world.h"

#include <cstdint>
#include <optional>

namespace pelik::experiment {

// Nothing for a kind that is none of water, fish and shark.
constexpr std::optional<Cell> DrawnCell(std::int32_t kind, const SimParams& params)
{
    switch (kind) {
        case Empty: return Cell{};
        case Fish: return Cell{Fish, 0, 0};
        case Shark: return Cell{Shark, 0, params.SharksStomachSize};
        default: return std::nullopt;
    }
}

}  // namespace pelik::experiment
