// The memory an ocean takes as it runs: a world of side x side made, filled
// at the default densities (150 fish and 90 sharks for every 10,000 cells)
// and stepped ten generations, with the process's peak resident memory
// beside the world's own bytes. Run one side a process, for the peak to be
// that ocean's: --benchmark_filter=BM_OceanOfSide/10000.

#include "bench/default_densities.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_limits.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace pelik {
namespace {

constexpr int Generations = 10;

double PeakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;  // reported in kilobytes
}

void BM_OceanOfSide(benchmark::State& state)
{
    const OceanSize size{static_cast<std::int32_t>(state.range(0)),
                         static_cast<std::int32_t>(state.range(0))};
    for (auto _ : state) {
        auto world = FilledAtDefaultDensities(size, 11);
        for (int i = 0; i < Generations; ++i) StepGeneration(*world);
        benchmark::DoNotOptimize(world->Iterations);
    }
    const double cells = static_cast<double>(size.Cells());
    state.counters["world_bytes"] = static_cast<double>(WorldBytes(size));
    state.counters["world_bytes_per_cell"] = static_cast<double>(WorldBytes(size)) / cells;
    state.counters["peak_resident_bytes"] = PeakResidentBytes();
}

BENCHMARK(BM_OceanOfSide)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelik

BENCHMARK_MAIN();
