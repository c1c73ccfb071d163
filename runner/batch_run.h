#pragma once

// Many independent runs of the ocean, one world each, spread over threads
// and handed back in run order, so that what a batch writes does not
// depend on how many threads computed it.

#include "runner/ocean_run.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <functional>
#include <thread>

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

// The cores this process may run on (its CPU affinity, as a batch system
// sets it), at least 1.
std::int32_t UsableCores();

// The threads worth starting for a batch: as many as asked, but no more
// than there are runs, nor than four per core, beyond which threads only
// take turns on the cores, each holding a stack and a world.
std::int32_t BatchThreads(std::int32_t jobs, std::int32_t runs, std::int32_t cores);

// Told each finished run, in run order, on the calling thread; returning
// false stops the batch.
using RunTaken = std::function<bool(std::int32_t run, Series&& series)>;

// Starts one worker thread. The batch's own starts a std::jthread; tests
// put in one that fails as a process limit would.
using WorkerStart = std::function<std::jthread(std::function<void()> work)>;

// Computes the plan's runs on BatchThreads(plan.jobs, plan.runs,
// UsableCores()) threads, holding only the runs that wait for their turn.
// Returns false when take or stop stopped the batch: the runs still in
// progress are abandoned, and no run is handed over once stop says so.
// A thread that cannot be started, or a run that fails, stops every worker
// and is thrown from here.
bool RunBatch(const BatchPlan& plan, const RunTaken& take, const StopRequested& stop = {},
              const WorkerStart& start = {});

}  // namespace pelik::runner
