/*
 * Sets a world to generation 0 for a numbered run, then steps it to its end while recording.
 * ComputeRun gets the run's seed and parameters from StartOfRun, resets the caller's world with
 * StartWorld, and gathers samples in RecordRun's callback. As each start overwrites the world, one
 * world can serve run after run. Random and drawn starts both initialise with the run's seed and
 * differ in what is placed afterwards.
 */
#include "experiment/experiment.h"

#include "sim/ocean_commands.h"

#include <memory>
#include <random>

namespace pelik::experiment {

std::uint32_t FreshSeed()
{
    std::random_device entropy;
    return static_cast<std::uint32_t>(entropy());
}

namespace {

// Initialize gives the world the run's size, reusing its storage when it
// has that size already, and defines every cell, priority and counter.
void FillRandomly(OceanWorld& world, const SimParams& params, std::uint32_t seed)
{
    // Set before InitializeOcean, which is passed only the world and the seed.
    world.params = params;
    InitializeOcean(world, seed);
    PutInFish(world);
    PutInSharks(world);
}

}  // namespace

std::unique_ptr<OceanWorld> RandomlyFilledWorld(const SimParams& params, std::uint32_t seed)
{
    auto world = std::make_unique<OceanWorld>(params.Size());
    FillRandomly(*world, params, seed);
    return world;
}

bool OnlyFillsRead(const ParameterInfo& parameter)
{
    // Compares pointers to members, so renaming an option does not change the answer.
    return parameter.field == &SimParams::FishBeginPop || parameter.field == &SimParams::SharksBeginPop;
}

PlannedRun StartOfRun(const Experiment& experiment, std::int32_t run)
{
    PlannedRun start = RunOfPlan(experiment.plan, run);
    start.drawn = experiment.drawnOcean != nullptr;
    return start;
}

void StartWorld(OceanWorld& world, const Experiment& experiment, const PlannedRun& start)
{
    if (!experiment.drawnOcean) {
        FillRandomly(world, start.params, start.seed);
        return;
    }
    world.params = start.params;
    InitializeOcean(world, start.seed);
    // Placed after initialising, which defines every cell and would wipe a grid set earlier.
    SetCurrentGrid(world.grids, *experiment.drawnOcean);
}

std::unique_ptr<OceanWorld> InitialWorld(const Experiment& experiment, const PlannedRun& start)
{
    auto world = std::make_unique<OceanWorld>(start.params.Size());
    StartWorld(*world, experiment, start);
    return world;
}

std::optional<RecordedRun> ComputeRun(const Experiment& experiment, std::int32_t run, OceanWorld& world,
                                      const StopRequested& stop, const std::shared_ptr<SpillFile>& spill)
{
    RecordedRun recorded{StartOfRun(experiment, run), spill ? SampleSeries(spill) : SampleSeries(), {}};
    StartWorld(world, experiment, recorded.start);
    SpaceMeter meter;
    const bool whole = RecordRun(
        world, experiment.recording,
        [&](const Sample& sample) {
            recorded.samples.Add(sample);
            // Measured inside the callback, while the world still stands at the sample's
            // generation.
            if (experiment.recording.spatial)
                recorded.spatial.push_back(
                    SpatialSampleOf(world, sample.generation, experiment.recording, meter));
            return true;
        },
        recorded.summary, [&](std::int32_t) { return !(stop && stop()); });
    // A stopped run is dropped whole, with the samples it had gathered.
    if (!whole) return std::nullopt;
    recorded.samples.Finish();
    return recorded;
}

}  // namespace pelik::experiment
