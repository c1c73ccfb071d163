// Put in Fish and Put in Sharks at populations from a thousand to the
// largest a parameter can hold, the jump on its own, and the plain loop
// against the jumping scatter around the limit where the scatter switches.
//
// Each iteration reseeds the engine with a new seed (untimed), so the
// figures average over the rare scatters whose last chunk leaves a cell
// unhit and that must walk back a chunk.

#include "sim/mt19937_jump.h"
#include "sim/ocean_commands.h"
#include "sim/random_source.h"
#include "sim/scatter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace pelik {
namespace {

template <typename Scatterer>
void TimeScatters(benchmark::State& state, const SimParams& params, Scatterer scatter,
                  OceanSize size = DefaultOceanSize)
{
    auto world = std::make_unique<OceanWorld>(size);
    world->params = params;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        ClearOcean(*world);
        SeedRandom(*world, seed++);
        const auto start = std::chrono::steady_clock::now();
        scatter(*world);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(*world);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

void BM_PutInFish(benchmark::State& state)
{
    const SimParams params{static_cast<std::int32_t>(state.range(0)), 5, 0, 10, 10};
    TimeScatters(state, params, [](OceanWorld& world) { PutInFish(world); });
}

void BM_PutInSharks(benchmark::State& state)
{
    const SimParams params{0, 5, static_cast<std::int32_t>(state.range(0)), 10, 10};
    TimeScatters(state, params, [](OceanWorld& world) { PutInSharks(world); });
}

// The same on an ocean of 1000 x 1000.
constexpr OceanSize Million{1000, 1000};

void BM_PutInFishMillionCells(benchmark::State& state)
{
    const SimParams params{static_cast<std::int32_t>(state.range(0)), 5, 0, 10, 10};
    TimeScatters(
        state, params, [](OceanWorld& world) { PutInFish(world); }, Million);
}

void BM_PutInSharksMillionCells(benchmark::State& state)
{
    const SimParams params{0, 5, static_cast<std::int32_t>(state.range(0)), 10, 10};
    TimeScatters(
        state, params, [](OceanWorld& world) { PutInSharks(world); }, Million);
}

// Where the two ways cross decides PlainScatterLimit.
void BM_PlainScatter(benchmark::State& state)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    TimeScatters(state, SimParams{},
                 [count](OceanWorld& world) { PlainScatter(world, SharkPlacement(world.params), count); });
}

void BM_JumpingScatter(benchmark::State& state)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    TimeScatters(state, SimParams{},
                 [count](OceanWorld& world) { JumpingScatter(world, SharkPlacement(world.params), count); });
}

// The chunk size trades replaying more placements against the chance of a
// second jump; this decides ScatterChunkPlacements.
void BM_JumpingScatterChunk(benchmark::State& state)
{
    const auto chunk = static_cast<std::int32_t>(state.range(0));
    TimeScatters(state, SimParams{}, [chunk](OceanWorld& world) {
        JumpingScatter(world, SharkPlacement(world.params), INT32_MAX, chunk);
    });
}

void BM_JumpAhead(benchmark::State& state)
{
    const auto draws = static_cast<std::uint64_t>(state.range(0));
    std::uint32_t seed = 1;
    for (auto _ : state) {
        std::mt19937 engine(seed++);
        const auto start = std::chrono::steady_clock::now();
        JumpAhead(engine, draws);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

constexpr std::int64_t Billion = 1000000000;
constexpr std::int64_t Largest = INT32_MAX;

BENCHMARK(BM_PutInFish)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(Billion)
    ->Arg(Largest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PutInSharks)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(Billion)
    ->Arg(Largest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
// On a million cells the plain loop reaches 20,756,885 placements; 15,000
// and 9,000 are the default densities there.
BENCHMARK(BM_PutInFishMillionCells)
    ->Arg(15000)
    ->Arg(1000000)
    ->Arg(20000000)
    ->Arg(Billion)
    ->Arg(Largest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PutInSharksMillionCells)
    ->Arg(9000)
    ->Arg(1000000)
    ->Arg(Billion)
    ->Arg(Largest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
// Four draws per placement: the longest jump a scatter makes, and a short one.
BENCHMARK(BM_JumpAhead)
    ->Arg(4 * Largest)
    ->Arg(4 * 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PlainScatter)
    ->DenseRange(100000, 300000, 25000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_JumpingScatter)
    ->DenseRange(100000, 300000, 25000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_JumpingScatterChunk)
    ->Arg(65536)
    ->Arg(100000)
    ->Arg(115000)
    ->Arg(131072)
    ->Arg(150000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace pelik

BENCHMARK_MAIN();
