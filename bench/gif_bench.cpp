// The animation of a run: 2,000 generations of a settled ocean written as a
// GIF, as planet-pelik-sim --gif writes it, one frame per generation.
//
// Method: the ocean is filled with the default parameters and stepped 500
// generations first, past the first swings of the populations. Each
// iteration copies that world (untimed), then times the first frame and
// 2,000 generations each followed by its frame, giflib's encoding included,
// into a stream that only counts the bytes. The counters give the GIF's
// size and frames.

#include "experiment/experiment.h"
#include "experiment/ocean_gif.h"
#include "sim/generation_step.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>

namespace pelik {
namespace {

constexpr int Generations = 2000;
constexpr int SettlingGenerations = 500;
constexpr std::uint32_t Seed = 11;

class CountingBuffer : public std::streambuf {
public:
    std::int64_t Count() const { return count_; }

protected:
    int_type overflow(int_type ch) override
    {
        ++count_;
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char*, std::streamsize count) override
    {
        count_ += count;
        return count;
    }

private:
    std::int64_t count_ = 0;
};

std::unique_ptr<OceanWorld> SettledWorld()
{
    auto world = experiment::RandomlyFilledWorld(SimParams{}, Seed);
    for (int k = 0; k < SettlingGenerations; ++k) StepGeneration(*world);
    return world;
}

void BM_Gif2000Generations(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const auto settled = SettledWorld();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto world = std::make_unique<OceanWorld>(*settled);
        CountingBuffer counter;
        std::ostream stream(&counter);
        const auto begin = std::chrono::steady_clock::now();
        experiment::OceanGif gif(stream, scale);
        gif.AddFrame(world->grids.CurrentView());
        for (int k = 0; k < Generations; ++k) {
            StepGeneration(*world);
            gif.AddFrame(world->grids.CurrentView());
        }
        if (!gif.Finish()) state.SkipWithError("the GIF could not be written");
        const auto end = std::chrono::steady_clock::now();
        bytes = counter.Count();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["frames"] = Generations + 1;
}

BENCHMARK(BM_Gif2000Generations)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same generations without the animation: what the GIF adds.
void BM_Step2000Generations(benchmark::State& state)
{
    const auto settled = SettledWorld();
    for (auto _ : state) {
        const auto world = std::make_unique<OceanWorld>(*settled);
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 0; k < Generations; ++k) StepGeneration(*world);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world->Iterations);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

BENCHMARK(BM_Step2000Generations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelik

BENCHMARK_MAIN();
