// Saving and loading one world as text, for stopping a run and going on:
// a settled ocean (seed 11 after 1,000 generations) and a full one, whose
// every cell is written out. The text stays in memory, as the Python
// module's save_state() and load_state() keep it; a file adds its own I/O.

#include "experiment/world_state.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace pelik::experiment {
namespace {

std::unique_ptr<OceanWorld> Settled()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    PutInFish(*world);
    PutInSharks(*world);
    for (int k = 0; k < 1000; ++k) StepGeneration(*world);
    return world;
}

std::unique_ptr<OceanWorld> Full()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    for (int x = 0; x < world->Width(); ++x) {
        for (int y = 0; y < world->Height(); ++y) world->grids.SetCurrent(x, y, Cell{Shark, 123456, -654321});
    }
    return world;
}

void SaveAndLoad(benchmark::State& state, const OceanWorld& world)
{
    for (auto _ : state) {
        const std::string text = StateText(world, 11);
        const StateReading loaded = ReadStateText(text);
        benchmark::DoNotOptimize(loaded.run.world.get());
        if (loaded.problem) state.SkipWithError("the state did not read back");
    }
    state.SetLabel("one world written and read back");
}

void BM_SaveAndLoadSettled(benchmark::State& state) { SaveAndLoad(state, *Settled()); }
void BM_SaveAndLoadFull(benchmark::State& state) { SaveAndLoad(state, *Full()); }

BENCHMARK(BM_SaveAndLoadSettled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadFull)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelik::experiment

BENCHMARK_MAIN();
