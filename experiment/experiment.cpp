#include "experiment/experiment.h"

#include "sim/ocean_commands.h"

#include <random>

namespace pelik::experiment {

std::uint32_t FreshSeed()
{
    std::random_device entropy;
    return static_cast<std::uint32_t>(entropy());
}

std::unique_ptr<OceanWorld> RandomlyFilledWorld(const SimParams& params, std::uint32_t seed)
{
    // The world is about 285 kB: too large for the stack.
    auto world = std::make_unique<OceanWorld>();
    world->params = params;
    InitializeOcean(*world, seed);
    PutInFish(*world);
    PutInSharks(*world);
    return world;
}

bool OnlyFillsRead(const ParameterInfo& parameter)
{
    return parameter.field == &SimParams::FishBeginPop || parameter.field == &SimParams::SharksBeginPop;
}

PlannedRun StartOfRun(const Experiment& experiment, std::int32_t run)
{
    PlannedRun start = RunOfPlan(experiment.plan, run);
    start.drawn = experiment.drawnOcean != nullptr;
    return start;
}

std::unique_ptr<OceanWorld> InitialWorld(const Experiment& experiment, const PlannedRun& start)
{
    if (!experiment.drawnOcean) return RandomlyFilledWorld(start.params, start.seed);
    auto world = std::make_unique<OceanWorld>();
    world->params = start.params;
    InitializeOcean(*world, start.seed);
    SetCurrentGrid(world->grids, *experiment.drawnOcean);
    return world;
}

std::optional<RecordedRun> ComputeRun(const Experiment& experiment, std::int32_t run,
                                      const StopRequested& stop)
{
    RecordedRun recorded{StartOfRun(experiment, run), {}, {}};
    const auto world = InitialWorld(experiment, recorded.start);
    const bool whole = RecordRun(
        *world, experiment.recording,
        [&](const Sample& sample) {
            recorded.samples.push_back(sample);
            return true;
        },
        recorded.summary, [&](std::int32_t) { return !(stop && stop()); });
    if (!whole) return std::nullopt;
    return recorded;
}

}  // namespace pelik::experiment
