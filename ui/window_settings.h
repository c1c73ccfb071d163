#pragma once

// How a window starts: the seed of its first Initialize, the parameters
// its controls show, and how fast "Go" runs.

#include "sim/ocean_world.h"
#include "ui/run_speed.h"

#include <cstdint>
#include <optional>

namespace pelik {

struct WindowSettings {
    std::optional<std::uint32_t> seed{};  // none: every Initialize seeds from the clock
    SimParams params{};
    RunSpeed speed{};  // full speed: "Go" as the form was designed
};

}  // namespace pelik
