// StepGeneration on three worlds, against the plain model of the rules that
// the tests keep, timed on the same worlds in the same process, and against
// a plain copy of one grid as a yardstick: ratios hold on a noisy, shared
// machine where the absolute figures do not. Then settled oceans of 100 x
// 100, 1000 x 1000 and 4000 x 4000 at the default densities, per cell
// against the 100 x 100 one.
//
// Method: each iteration restores the saved world (current grid, random
// engine, Iterations) and then times exactly one StepGeneration with a
// steady clock (manual time). The restore is never timed, so no PauseTiming
// overhead and no copy-back cost lands in the figures, and every iteration
// steps the very same world instead of one that drifts.

#include "bench/default_densities.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_limits.h"
#include "tests/sim/reference_model.h"
#include "tests/sim/sim_test_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelik {
namespace {

constexpr int SettleGenerations = 1000;

// One 100 x 100 grid of plain cells.
constexpr std::size_t GridBytes = sizeof(Cell) * static_cast<std::size_t>(DefaultOceanSize.Cells());

std::unique_ptr<OceanWorld> SettledWorld()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    PutInFish(*world);
    PutInSharks(*world);
    for (int i = 0; i < SettleGenerations; ++i) StepGeneration(*world);
    return world;
}

// Every fish is old enough to breed, so each one searches its neighbours in
// vain on every turn: the worst case for the fish turn.
std::unique_ptr<OceanWorld> FullWorld()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    for (int x = 0; x < world->Width(); ++x) {
        for (int y = 0; y < world->Height(); ++y)
            world->grids.SetCurrent(x, y, Cell{Fish, world->params.FishGestation, 0});
    }
    return world;
}

std::unique_ptr<OceanWorld> EmptyWorld()
{
    auto world = std::make_unique<OceanWorld>();
    InitializeOcean(*world, 11);
    return world;
}

void Restore(OceanWorld& world, const OceanWorld& saved)
{
    world.grids = saved.grids;
    world.random = saved.random;
    world.Iterations = saved.Iterations;
}

void TimeSteps(benchmark::State& state, const OceanWorld& saved)
{
    auto world = std::make_unique<OceanWorld>(saved);
    for (auto _ : state) {
        Restore(*world, saved);
        const auto start = std::chrono::steady_clock::now();
        StepGeneration(*world);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(*world);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    const PopulationCount count = CountPopulation(*world);
    state.counters["fish"] = count.fish;
    state.counters["sharks"] = count.sharks;
}

// The default densities on an ocean of side x side: 150 fish and 90 sharks
// for every 10,000 cells, settled for 1,000 generations (the 4000 x 4000 one
// takes a minute or two).
std::unique_ptr<OceanWorld> SettledOceanOfSide(int side)
{
    auto world = FilledAtDefaultDensities(OceanSize{side, side}, 11);
    for (int i = 0; i < SettleGenerations; ++i) StepGeneration(*world);
    return world;
}

// A hundred generations in a row from the settled world, as a run steps
// them, timed as one and counted per generation; the world is restored
// before each hundred, untimed.
constexpr int GenerationsInARow = 100;

void BM_StepSettledOcean(benchmark::State& state)
{
    static std::map<int, std::unique_ptr<OceanWorld>> settled;
    const auto side = static_cast<int>(state.range(0));
    if (!settled.contains(side)) settled[side] = SettledOceanOfSide(side);
    const OceanWorld& saved = *settled[side];
    auto world = std::make_unique<OceanWorld>(saved);
    for (auto _ : state) {
        Restore(*world, saved);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < GenerationsInARow; ++i) StepGeneration(*world);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count() / GenerationsInARow);
    }
    const PopulationCount count = CountPopulation(saved);
    const double cells = static_cast<double>(saved.Size().Cells());
    state.counters["fish_share"] = static_cast<double>(count.fish) / cells;
    state.counters["shark_share"] = static_cast<double>(count.sharks) / cells;
    state.counters["bytes_per_cell"] = static_cast<double>(WorldBytes(saved.Size())) / cells;
}

void BM_StepSettled(benchmark::State& state)
{
    static const auto saved = SettledWorld();
    TimeSteps(state, *saved);
}

void BM_StepFullOcean(benchmark::State& state)
{
    static const auto saved = FullWorld();
    TimeSteps(state, *saved);
}

void BM_StepEmptyOcean(benchmark::State& state)
{
    static const auto saved = EmptyWorld();
    TimeSteps(state, *saved);
}

// The straightforward model of the rules from the tests, timed the same way.
void TimeModelSteps(benchmark::State& state, const OceanWorld& saved)
{
    const auto start = testing::ModelOf(saved);
    auto model = std::make_unique<testing::ModelWorld>(*start);
    for (auto _ : state) {
        model->current = start->current;
        model->random = start->random;
        const auto begin = std::chrono::steady_clock::now();
        testing::ModelStep(*model);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(*model);
        state.SetIterationTime(std::chrono::duration<double>(stop - begin).count());
    }
}

void BM_ModelSettled(benchmark::State& state)
{
    static const auto saved = SettledWorld();
    TimeModelSteps(state, *saved);
}

void BM_ModelFullOcean(benchmark::State& state)
{
    static const auto saved = FullWorld();
    TimeModelSteps(state, *saved);
}

void BM_ModelEmptyOcean(benchmark::State& state)
{
    static const auto saved = EmptyWorld();
    TimeModelSteps(state, *saved);
}

// The yardstick, timed the same way as the steps but in batches, so that the
// two clock reads (tens of nanoseconds) do not inflate a 120,000-byte copy.
void BM_MemcpyGrid(benchmark::State& state)
{
    constexpr int CopiesPerBatch = 16;
    std::vector<unsigned char> source(GridBytes, 1);
    std::vector<unsigned char> target(GridBytes, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CopiesPerBatch; ++i) {
            std::memcpy(target.data(), source.data(), GridBytes);
            benchmark::ClobberMemory();
        }
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count() / CopiesPerBatch);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(GridBytes));
}

// With --benchmark_repetitions, the fastest repetition is the figure least
// disturbed by other work on a shared machine; the median is shown as well.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_MemcpyGrid)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StepSettled)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StepFullOcean)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StepEmptyOcean)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelSettled)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelFullOcean)->UseManualTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelEmptyOcean)->UseManualTime()->ComputeStatistics("min", Fastest);
// A fixed count of hundreds each: the largest takes some seconds a hundred.
BENCHMARK(BM_StepSettledOcean)
    ->Arg(100)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StepSettledOcean)
    ->Arg(1000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_StepSettledOcean)
    ->Arg(4000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// Prints each time as a multiple of the grid copy once all runs are done,
// and for each step how many times faster it is than the plain model on the
// same world. With --benchmark_repetitions, medians are compared with
// medians and minima with minima.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median" &&
                run.aggregate_name != "min") {
                continue;
            }
            nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime() * NanosecondsPer(run.time_unit);
            // BM_StepSettledOcean/<side>/...: the time of a step over side x side cells.
            if (run.benchmark_name().starts_with(PerCell)) {
                const double side = std::stod(run.benchmark_name().substr(PerCell.size()));
                perCell_[run.benchmark_name()] = nanoseconds_[run.benchmark_name()] / (side * side);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %14s %10s %14s\n", "benchmark", "ns/generation", "x memcpy", "model / step");
        for (const auto& [name, ns] : nanoseconds_) {
            const auto copy = nanoseconds_.find(Yardstick + Suffix(name));
            if (copy == nanoseconds_.end() || copy->second <= 0.0) continue;
            std::printf("%-40s %14.0f %10.1f", name.c_str(), ns, ns / copy->second);
            const auto model = nanoseconds_.find(ModelOf(name));
            if (model != nanoseconds_.end() && ns > 0.0) std::printf(" %14.1f", model->second / ns);
            std::printf("\n");
        }
        PrintPerCell();
    }

    // Each settled ocean's nanoseconds per cell, and as a multiple of the
    // 100 x 100 one's of the same kind (median with median, min with min).
    void PrintPerCell() const
    {
        if (perCell_.empty()) return;
        std::printf("\n%-50s %12s %14s\n", "benchmark", "ns/cell", "x 100 x 100");
        for (const auto& [name, ns] : perCell_) {
            const auto smallest = std::find_if(perCell_.begin(), perCell_.end(), [&](const auto& other) {
                return other.first.starts_with(PerCell + "100/") && Suffix(other.first) == Suffix(name);
            });
            std::printf("%-50s %12.3f", name.c_str(), ns);
            if (smallest != perCell_.end()) std::printf(" %14.2f", ns / smallest->second);
            std::printf("\n");
        }
    }

private:
    static constexpr const char* Yardstick = "BM_MemcpyGrid/manual_time";

    // BM_StepSettled/... is timed against BM_ModelSettled/..., and so on.
    static std::string ModelOf(const std::string& name)
    {
        const std::string step = "BM_Step";
        return name.starts_with(step) ? "BM_Model" + name.substr(step.size()) : std::string{};
    }

    // "_median", "_min" or nothing: figures are only compared with their kind.
    static std::string Suffix(const std::string& name)
    {
        const auto end = name.find("manual_time");
        return end == std::string::npos ? std::string{}
                                        : name.substr(end + std::string("manual_time").size());
    }

    static double NanosecondsPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1.0;
        }
    }

    inline static const std::string PerCell = "BM_StepSettledOcean/";

    std::map<std::string, double> nanoseconds_;
    std::map<std::string, double> perCell_;
};

}  // namespace
}  // namespace pelik

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pelik::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
