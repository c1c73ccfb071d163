// The measures of the experiment core against the step they follow, timed
// in the same process: the spatial measures of one settled 100 x 100
// generation beside one settled step (the target: at most 3 x), the same
// measures on an ocean of 1000 x 1000 (at most 120 x those of 100 x 100),
// the time measures of a run of 10,000 generations (under 2 ms), and a
// 64-run batch with --point-curves against the same batch without (under
// 5 % more).
//
// Each iteration times one call with a steady clock (manual time); the step
// restores its saved world first, untimed, as generation_step_bench does.

#include "bench/runner_seconds.h"
#include "experiment/kind_grid.h"
#include "experiment/oscillations.h"
#include "experiment/pair_correlation.h"
#include "experiment/patches.h"
#include "experiment/space_measures.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

std::unique_ptr<OceanWorld> SettledWorld()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    PutInFish(*world);
    PutInSharks(*world);
    for (int i = 0; i < 1000; ++i) StepGeneration(*world);
    return world;
}

const OceanWorld& Settled()
{
    static const auto world = SettledWorld();
    return *world;
}

// The settled ocean laid side by side `times` times each way: its densities
// and patches, on times^2 as many cells.
KindGrid Tiled(const KindGrid& tile, std::int32_t times)
{
    KindGrid grid{tile.width * times, tile.height * times, {}};
    grid.kinds.reserve(static_cast<std::size_t>(grid.Cells()));
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y)
            grid.kinds.push_back(tile.At(x % tile.width, y % tile.height));
    }
    return grid;
}

template <class Work>
void Time(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

void BM_StepSettled(benchmark::State& state)
{
    const OceanWorld& saved = Settled();
    auto world = std::make_unique<OceanWorld>(saved);
    for (auto _ : state) {
        world->grids = saved.grids;
        world->random = saved.random;
        world->Iterations = saved.Iterations;
        const auto start = std::chrono::steady_clock::now();
        StepGeneration(*world);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(*world);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

// Everything --spatial computes for one generation, from the world's view.
void BM_SpaceMeasuresSettled(benchmark::State& state)
{
    const OceanWorld& world = Settled();
    SpaceMeter meter;
    const auto bound = static_cast<std::int32_t>(state.range(0));
    Time(state, [&] { benchmark::DoNotOptimize(meter.Measure(world.grids.CurrentView(), bound)); });
    const SpaceMeasures measures = meter.Measure(world.grids.CurrentView(), bound);
    state.counters["fish_patches"] = static_cast<double>(measures.fish.patches);
    state.counters["shark_clusters"] = static_cast<double>(measures.sharks.patches);
}

// The parts of it, one by one.
void BM_KindsOfView(benchmark::State& state)
{
    KindGrid grid;
    Time(state, [&] { CopyKinds(Settled().grids.CurrentView(), grid); });
}

void BM_Patches(benchmark::State& state)
{
    const KindGrid grid = KindsOf(Settled().grids.CurrentView());
    PatchBuffers buffers;
    Time(state, [&] { benchmark::DoNotOptimize(PatchesOf(grid, buffers)); });
}

void BM_FishBesideSharks(benchmark::State& state)
{
    const KindGrid grid = KindsOf(Settled().grids.CurrentView());
    PatchBuffers buffers;
    Time(state, [&] { benchmark::DoNotOptimize(FishBesideSharksOf(grid, buffers)); });
}

void BM_PairCorrelations(benchmark::State& state)
{
    const KindGrid grid = KindsOf(Settled().grids.CurrentView());
    const auto bound = static_cast<std::int32_t>(state.range(0));
    PairBuffers buffers;
    Time(state, [&] {
        benchmark::DoNotOptimize(CorrelationOf(grid, Fish, bound, buffers));
        benchmark::DoNotOptimize(CorrelationOf(grid, Shark, bound, buffers));
    });
}

// The measures alone on the settled ocean tiled to range(0)^2 times its cells.
void BM_SpaceMeasuresTiled(benchmark::State& state)
{
    const KindGrid grid =
        Tiled(KindsOf(Settled().grids.CurrentView()), static_cast<std::int32_t>(state.range(0)));
    SpaceMeter meter;
    Time(state, [&] { benchmark::DoNotOptimize(meter.Measure(grid, DefaultMaxDistance)); });
    state.counters["cells"] = static_cast<double>(grid.Cells());
}

// A default run's counts after the default transient of a 10,000-generation
// run: generations 2,500..10,000.
std::vector<PopulationCount> LateCounts()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    PutInFish(*world);
    PutInSharks(*world);
    std::vector<PopulationCount> counts;
    for (int g = 0; g <= 10000; ++g) {
        if (g >= 2500) counts.push_back(CountPopulation(*world));
        StepGeneration(*world);
    }
    return counts;
}

void BM_TimeMeasures10000(benchmark::State& state)
{
    static const std::vector<PopulationCount> counts = LateCounts();
    Time(state, [&] { benchmark::DoNotOptimize(MeasureTime(counts)); });
    state.counters["generations"] = static_cast<double>(counts.size());
}

// The same, each call with a length no call has had, so that FFTW plans anew:
// what a single run's summary costs.
void BM_TimeMeasures10000Unplanned(benchmark::State& state)
{
    static const std::vector<PopulationCount> counts = LateCounts();
    std::size_t shorter = 0;
    for (auto _ : state) {
        const std::span<const PopulationCount> late(counts.data(), counts.size() - ++shorter);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MeasureTime(late));
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

// 64 runs of 500 generations on two threads, the rows to /dev/null, with
// and without --point-curves, in turn, the order swapped each iteration so
// that a machine that speeds up or slows down favours neither.
void BM_BatchWithPointCurves(benchmark::State& state)
{
    const std::string curves =
        (std::filesystem::temp_directory_path() / ("pelik-curves-" + std::to_string(getpid()) + ".csv"))
            .string();
    const std::vector<std::string> plain{"--seed", "1",      "--runs", "64",    "--generations",
                                         "500",    "--jobs", "2",      "--csv", "/dev/null"};
    std::vector<std::string> withCurves = plain;
    withCurves.insert(withCurves.end(), {"--point-curves", curves});
    double plainSeconds = 0;
    double curvesSeconds = 0;
    bool curvesFirst = false;
    for (auto _ : state) {
        if (curvesFirst) curvesSeconds += RunnerSeconds(withCurves);
        plainSeconds += RunnerSeconds(plain);
        if (!curvesFirst) curvesSeconds += RunnerSeconds(withCurves);
        curvesFirst = !curvesFirst;
    }
    std::filesystem::remove(curves);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["plain_s"] = plainSeconds / iterations;
    state.counters["curves_s"] = curvesSeconds / iterations;
    state.counters["curves_over_plain"] = curvesSeconds / plainSeconds;
}

BENCHMARK(BM_StepSettled)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_SpaceMeasuresSettled)->Arg(DefaultMaxDistance)->Arg(25)->Arg(50)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_KindsOfView)->UseManualTime();
BENCHMARK(BM_Patches)->UseManualTime();
BENCHMARK(BM_FishBesideSharks)->UseManualTime();
BENCHMARK(BM_PairCorrelations)->Arg(1)->Arg(DefaultMaxDistance)->Arg(20)->UseManualTime();
BENCHMARK(BM_SpaceMeasuresTiled)->Arg(1)->Arg(10)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_TimeMeasures10000)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_TimeMeasures10000Unplanned)->UseManualTime()->Iterations(40);
BENCHMARK(BM_BatchWithPointCurves)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(8);

}  // namespace
}  // namespace pelik::experiment

BENCHMARK_MAIN();
