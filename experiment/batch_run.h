#pragma once

// Many independent runs of the ocean, one world each, spread over threads
// and handed back in run order, so that what a batch writes does not
// depend on how many threads computed it.

#include "experiment/experiment.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace pelik::experiment {

// Runs firstRun..endRun-1 of the experiment, on up to `threads` threads.
struct BatchPlan {
    std::int32_t firstRun = 0;
    std::int32_t endRun = 1;
    std::int32_t threads = 1;  // at most

    std::int32_t Runs() const { return endRun - firstRun; }
};

// The cores this process may run on (its CPU affinity, as a batch system
// sets it), at least 1.
std::int32_t UsableCores();

// The threads worth starting for a batch: as many as asked, but no more
// than there are runs, nor than four per core, beyond which threads only
// take turns on the cores, each holding a stack and a world.
std::int32_t BatchThreads(std::int32_t asked, std::int32_t runs, std::int32_t cores);

// Told each finished run, in run order, on the calling thread; returning
// false stops the batch.
using RunTaken = std::function<bool(RecordedRun&& run)>;

// Starts one worker thread. The batch's own starts a std::jthread; tests
// put in one that fails as a process limit would.
using ThreadLauncher = std::function<std::jthread(std::function<void()> work)>;

// Told, on the calling thread and before any run is handed over, that not
// every thread could be started and the batch goes on with those that were:
// "could not start worker thread 4 of 8 (Resource temporarily unavailable);
// the batch goes on with 3".
using ThreadsShort = std::function<void(const std::string& note)>;

// Computes the plan's runs on BatchThreads(plan.threads, plan.Runs(),
// UsableCores()) threads, holding only the runs that wait for their turn.
// With `spill`, those runs hold at most 64 MB of samples in memory together
// and 4 MB each, and the rest waits in a temporary file per thread, so that
// the batch's memory is bounded whatever the length of its runs; without,
// every run is held whole.
// Returns false when take or stop stopped the batch: the runs still in
// progress are abandoned, and no run is handed over once stop says so.
// A process limit that refuses some threads leaves the batch to those that
// started (the results are the same, only later); one that refuses every
// thread, or a run that fails, stops every worker and is thrown from here.
bool RunBatch(const Experiment& experiment, const BatchPlan& plan, const RunTaken& take,
              const StopRequested& stop = {}, const ThreadLauncher& launch = {},
              const ThreadsShort& shortOf = {}, const SpillOpener& spill = {});

}  // namespace pelik::experiment
