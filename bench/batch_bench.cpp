// A batch's memory, how quickly it stops, and how a sweep's time falls with
// threads. The batch asks for 2^31 - 1
// runs and is stopped after a fixed number, as a time limit stops it: its
// peak memory must not grow with the runs asked for, and a stop must not
// wait for the runs in flight.
// Peak memory is the process's high-water mark, so run one case per
// process: --benchmark_filter=BM_BatchPeakMemory/30/. So is the peak of a
// batch of long runs, whose samples spill (BM_LongRunsPeakMemory).

#include "experiment/batch_run.h"
#include "outputs/output_target.h"
#include "outputs/spill_file.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>

namespace pelik::experiment {
namespace {

constexpr std::int32_t AllTheRuns = 2147483647;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // reported in kB
}

Experiment ManyRuns(std::int32_t generations)
{
    return {SweepPlan::Single(SimParams{}, 1, AllTheRuns), {.generations = generations}, nullptr};
}

// About a second of work at each length of run.
std::int32_t RunsForASecond(std::int32_t generations)
{
    return generations == 0 ? 20000 : 60000 / generations;
}

void BM_BatchPeakMemory(benchmark::State& state)
{
    const auto generations = static_cast<std::int32_t>(state.range(0));
    const std::int32_t stopAt = RunsForASecond(generations);
    for (auto _ : state) {
        RunBatch(ManyRuns(generations), {0, AllTheRuns, 2},
                 [stopAt](RecordedRun&& run) { return run.start.run + 1 < stopAt; });
    }
    state.counters["runs"] = stopAt;
    state.counters["peak_MB"] = PeakMegabytes();
}

// Two runs of 2 M generations of an empty ocean on one thread, their
// samples spilling past their share of memory into a file in $TMPDIR, as
// the runner's batch to a stream spills them: the peak must not grow with
// the length of the runs (it grew by 12 bytes a generation and more).
void BM_LongRunsPeakMemory(benchmark::State& state)
{
    const auto generations = static_cast<std::int32_t>(state.range(0));
    const Experiment experiment{SweepPlan::Single(SimParams{.FishBeginPop = 0, .SharksBeginPop = 0}, 1, 2),
                                {.generations = generations},
                                nullptr};
    const outputs::Console console{std::cout, std::cerr};
    const outputs::OutputTarget stream("CSV", "/dev/null", console);
    std::int64_t samples = 0;
    for (auto _ : state) {
        RunBatch(
            experiment, {0, 2, 1},
            [&samples](RecordedRun&& run) {
                samples += run.samples.Size();
                return true;
            },
            {}, {}, {}, [&stream] { return outputs::OpenSpillFile(stream); });
    }
    state.counters["samples"] = double(samples);
    state.counters["peak_MB"] = PeakMegabytes();
}

// From the stop being asked for (as a signal asks) to the batch's return,
// workers joined.
void BM_BatchStop(benchmark::State& state)
{
    const auto generations = static_cast<std::int32_t>(state.range(0));
    const std::int32_t stopAt = RunsForASecond(generations);
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::chrono::steady_clock::time_point asked;
        RunBatch(
            ManyRuns(generations), {0, AllTheRuns, 2},
            [&](RecordedRun&& run) {
                if (run.start.run + 1 == stopAt) {
                    asked = std::chrono::steady_clock::now();
                    stop = true;
                }
                return true;
            },
            [&stop] { return stop.load(std::memory_order_relaxed); });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
}

// A sweep of 2 x 3 x 3 points, 32 runs each, 500 generations: the wall time
// on one thread and on two, whose ratio is the speed-up of the threads.
void BM_Sweep(benchmark::State& state)
{
    SweepPlan plan = SweepPlan::Single(SimParams{}, 1, 32);
    plan.values[1] = {3, 6};       // fish gestation
    plan.values[3] = {5, 10, 20};  // shark gestation
    plan.values[4] = {5, 10, 15};  // stomach size
    const Experiment sweep{plan, {.generations = 500}, nullptr};
    const auto jobs = static_cast<std::int32_t>(state.range(0));
    std::int64_t rows = 0;
    for (auto _ : state) {
        RunBatch(sweep, {0, static_cast<std::int32_t>(plan.RunCount()), jobs}, [&rows](RecordedRun&& run) {
            rows += run.samples.Size();
            return true;
        });
    }
    state.counters["runs"] = double(plan.RunCount());
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_Sweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BatchPeakMemory)->Arg(0)->Arg(30)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongRunsPeakMemory)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchStop)
    ->Arg(0)
    ->Arg(30)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace
}  // namespace pelik::experiment

BENCHMARK_MAIN();
