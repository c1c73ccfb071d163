// Points files: reading one of 10^6 points, and a batch through --points
// against the same grid given as a sweep, per run. Both batches run through
// the runner's own main, rows written to /dev/null, so that what differs is
// only how the points are planned.

#include "bench/runner_seconds.h"
#include "experiment/points_file.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

// 10^6 points of all five parameters, as a design writes them.
std::string MillionPoints()
{
    std::string text = "fish_pop,fish_gestation,shark_pop,shark_gestation,stomach_size\n";
    for (std::int32_t k = 0; k < 1'000'000; ++k) {
        text += std::to_string(k % 3001) + "," + std::to_string(1 + k % 47) + "," + std::to_string(k % 997) +
                "," + std::to_string(1 + k % 23) + "," + std::to_string(1 + k % 19) + "\n";
    }
    return text;
}

std::string ScratchPath(const std::string& name)
{
    return "/tmp/pelik-points-bench-" + std::to_string(getpid()) + "-" + name;
}

// Read from a file, as --points reads it: the file's text and its points.
void BM_ReadMillionPoints(benchmark::State& state)
{
    const std::string path = ScratchPath("million.csv");
    std::ofstream(path, std::ios::binary) << MillionPoints();
    for (auto _ : state) {
        const LoadedPoints loaded = LoadPointsFile(path);
        if (!loaded.problem.empty()) state.SkipWithError(loaded.problem.c_str());
        benchmark::DoNotOptimize(loaded.points);
    }
    std::remove(path.c_str());
    state.counters["points"] = 1e6;
}

// A 10 x 10 x 10 x 10 grid (fish-pop, fish-gestation, shark-gestation,
// stomach-size), one run of 100 generations per point, on two threads: the
// sweep and the points file of the same grid in turn, the order swapped
// each iteration so that a machine that speeds up or slows down favours
// neither.
void BM_PointsAgainstSweep(benchmark::State& state)
{
    const std::string path = ScratchPath("grid.csv");
    {
        std::ofstream file(path, std::ios::binary);
        file << "fish-pop,fish-gestation,shark-gestation,stomach-size\n";
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 10; ++c)
                    for (int d = 0; d < 10; ++d)
                        file << 100 + 100 * a << ',' << 1 + b << ',' << 2 + c << ',' << 1 + d << '\n';
    }
    const std::vector<std::string> common{"--seed", "1", "--generations", "100",
                                          "--jobs", "2", "--csv",         "/dev/null"};
    std::vector<std::string> sweep = common;
    sweep.insert(sweep.end(), {"--fish-pop", "100:100:1000", "--fish-gestation", "1:1:10",
                               "--shark-gestation", "2:1:11", "--stomach-size", "1:1:10"});
    std::vector<std::string> points = common;
    points.insert(points.end(), {"--points", path});
    double sweepSeconds = 0;
    double pointsSeconds = 0;
    bool pointsFirst = false;
    for (auto _ : state) {
        if (pointsFirst) pointsSeconds += RunnerSeconds(points);
        sweepSeconds += RunnerSeconds(sweep);
        if (!pointsFirst) pointsSeconds += RunnerSeconds(points);
        pointsFirst = !pointsFirst;
    }
    std::remove(path.c_str());
    const double runs = 1e4 * static_cast<double>(state.iterations());
    state.counters["sweep_us_per_run"] = sweepSeconds / runs * 1e6;
    state.counters["points_us_per_run"] = pointsSeconds / runs * 1e6;
    state.counters["points_over_sweep"] = pointsSeconds / sweepSeconds;
}

BENCHMARK(BM_ReadMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PointsAgainstSweep)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace pelik::experiment

BENCHMARK_MAIN();
