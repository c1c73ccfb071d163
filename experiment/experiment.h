#pragma once

// What every run of one experiment shares, and one run of it: the plan
// that numbers the runs, how each is recorded, and the ocean each starts
// from (filled at random with its parameters, or drawn by hand).

#include "experiment/run_record.h"
#include "experiment/sample_series.h"
#include "experiment/space_measures.h"
#include "experiment/sweep_plan.h"
#include "sim/ocean_world.h"
#include "sim/parameter_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelik::experiment {

// Asked after each whole row or run; true stops the work there.
using StopRequested = std::function<bool()>;

struct Experiment {
    SweepPlan plan;
    Recording recording;
    // Placed in place of the random fills, when the oceans are drawn by hand.
    std::shared_ptr<const OceanGrid> drawnOcean;
};

// Whether only the random fills read the parameter (the fish and sharks
// put in), so that a run from a drawn ocean leaves it unused.
bool OnlyFillsRead(const ParameterInfo& parameter);

// Run k of the experiment's plan, marked drawn when the ocean is.
PlannedRun StartOfRun(const Experiment& experiment, std::int32_t run);

// Run `start` at generation 0: a world initialised with its seed and its
// parameters, then filled with fish and sharks, or given the drawn ocean.
std::unique_ptr<OceanWorld> InitialWorld(const Experiment& experiment, const PlannedRun& start);
// The same, in place of whatever `world` held.
void StartWorld(OceanWorld& world, const Experiment& experiment, const PlannedRun& start);

// A seed no other run started at the same moment is likely to get, from
// the system's entropy rather than the clock.
std::uint32_t FreshSeed();

// A fresh world with the parameters, initialised with the seed and filled
// with fish, then sharks.
std::unique_ptr<OceanWorld> RandomlyFilledWorld(const SimParams& params, std::uint32_t seed);

struct RecordedRun {
    PlannedRun start;
    SampleSeries samples;
    RunSummary summary;
    // At each sample's generation, when the recording measures space.
    std::vector<SpatialSample> spatial{};
};

// Run k of the experiment from its start to its end, computed in `world`;
// nothing when stop said so part way. With a spill file, its samples past
// their share of memory go there.
std::optional<RecordedRun> ComputeRun(const Experiment& experiment, std::int32_t run, OceanWorld& world,
                                      const StopRequested& stop = {},
                                      const std::shared_ptr<SpillFile>& spill = nullptr);

}  // namespace pelik::experiment
