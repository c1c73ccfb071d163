#pragma once

// Where each Initialize of the window takes its seed from: the clock, or a
// first seed given on the command line and one more for each later
// Initialize, so that a run watched in the window can be repeated.

#include "sim/ocean_world.h"

#include <cstdint>
#include <optional>

namespace pelik {

class SeedSequence {
public:
    explicit SeedSequence(std::optional<std::uint32_t> first = std::nullopt) : next_(first) {}

    // InitializeOcean with the next seed; returns the seed it used.
    std::uint32_t Initialize(OceanWorld& world);

private:
    std::optional<std::uint32_t> next_;  // none: the clock
};

}  // namespace pelik
