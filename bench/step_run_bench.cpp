// 1,000 generations from a freshly filled world, in C++: the yardstick for
// World.step(1000) from Python (bench/python_step_bench.py times the same
// world and the same generations through the module); and 2,000, the
// yardstick for the page's WebAssembly (bench/web_step_bench.py).
//
// Method: each iteration copies the filled world into a fresh allocation
// (untimed, outside the manual time) and times the 1,000 StepGeneration
// calls with a steady clock.

#include "experiment/experiment.h"
#include "sim/generation_step.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace pelik {
namespace {

constexpr std::uint32_t Seed = 11;

void StepFromStart(benchmark::State& state, int generations)
{
    const auto start = experiment::RandomlyFilledWorld(SimParams{}, Seed);
    for (auto _ : state) {
        // A fresh copy each time, as World.load_state makes one.
        const auto world = std::make_unique<OceanWorld>(*start);
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 0; k < generations; ++k) StepGeneration(*world);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world->Iterations);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_Step1000FromStart(benchmark::State& state) { StepFromStart(state, 1000); }

// The native side of the page's step (bench/web_step_bench.py).
void BM_Step2000FromStart(benchmark::State& state) { StepFromStart(state, 2000); }

BENCHMARK(BM_Step1000FromStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step2000FromStart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelik

BENCHMARK_MAIN();
