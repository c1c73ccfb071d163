#pragma once

// Many independent runs of the ocean, one world each, spread over threads
// and handed back in run order, so that what a batch writes does not
// depend on how many threads computed it.

#include "runner/ocean_run.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <functional>

namespace pelik::runner {

struct BatchPlan {
    SimParams params{};
    std::uint32_t firstSeed = 0;
    std::int32_t runs = 1;
    std::int32_t generations = 0;
    std::int32_t jobs = 1;
};

// Run k starts from firstSeed + k, wrapping at 2^32.
constexpr std::uint32_t SeedOfRun(std::uint32_t firstSeed, std::int32_t run)
{
    return firstSeed + static_cast<std::uint32_t>(run);
}

// Told each finished run, in run order, on the calling thread; returning
// false stops the batch.
using RunTaken = std::function<bool(std::int32_t run, Series&& series)>;

// Computes the plan's runs on up to plan.jobs threads. Returns false when
// take stopped the batch: the runs still in progress are abandoned.
bool RunBatch(const BatchPlan& plan, const RunTaken& take);

}  // namespace pelik::runner
