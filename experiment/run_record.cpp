/*
 * Advances a world generation by generation and folds the population of each one into a running
 * summary, handing chosen samples to a callback. A generation is counted before the step that
 * leaves it, so the starting state counts too and a full run of N steps covers N + 1 generations.
 * When a measurer is set, the same counts also feed a late series, which becomes the time measures
 * once the run ends by itself. Stop conditions are turned into words and back through one shared
 * table.
 */
#include "experiment/run_record.h"

#include "sim/generation_step.h"

#include <algorithm>

namespace pelik::experiment {
namespace {

bool StopsHere(StopWhen stop, const PopulationCount& count)
{
    switch (stop) {
        case StopWhen::Never: return false;
        case StopWhen::FishExtinct: return count.fish == 0;
        case StopWhen::SharksExtinct: return count.sharks == 0;
        case StopWhen::EitherExtinct: return count.fish == 0 || count.sharks == 0;
    }
    return false;
}

}  // namespace

void CountSample(RunSummary& summary, const Sample& sample)
{
    const PopulationCount& count = sample.count;
    // The zeros of a fresh summary would win every minimum, so the first count sets both bounds.
    if (summary.generationsCounted == 0) summary.least = summary.most = count;
    summary.least = {std::min(summary.least.fish, count.fish), std::min(summary.least.sharks, count.sharks)};
    summary.most = {std::max(summary.most.fish, count.fish), std::max(summary.most.sharks, count.sharks)};
    summary.fishSum += count.fish;
    summary.sharksSum += count.sharks;
    ++summary.generationsCounted;
    // Only the first generation without fish is kept; later empty ones find the value already set.
    if (count.fish == 0 && !summary.fishExtinct) summary.fishExtinct = sample.generation;
    if (count.sharks == 0 && !summary.sharksExtinct) summary.sharksExtinct = sample.generation;
}

std::optional<StopWhen> StopWhenNamed(std::string_view word)
{
    for (const StopWord& entry : StopWords) {
        if (entry.word == word) return entry.stop;
    }
    return std::nullopt;
}

std::string_view WordOf(StopWhen stop)
{
    for (const StopWord& entry : StopWords) {
        if (entry.stop == stop) return entry.word;
    }
    return {};
}

std::string StopWordList(std::string_view quote)
{
    std::string list;
    const std::size_t count = std::size(StopWords);
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) list += k + 1 == count ? " or " : ", ";
        list += std::string(quote) + std::string(StopWords[k].word) + std::string(quote);
    }
    return list;
}

std::int32_t TransientOf(const Recording& recording)
{
    // With 100 generations and none given, 100 / 4 leaves out 25; a given 0 stands, since only an
    // absent value is replaced.
    return recording.transient.value_or(recording.generations / TransientDivisor);
}

bool RecordRun(OceanWorld& world, const Recording& recording, const SampleTaken& take, RunSummary& summary,
               const GenerationReached& reached)
{
    summary = RunSummary{};
    std::optional<LateSeries> late;
    if (recording.measureTime) late.emplace(TransientOf(recording));
    for (std::int32_t step = 0;; ++step) {
        const Sample sample{world.Iterations, CountPopulation(world)};
        CountSample(summary, sample);
        if (late) late->Count(sample.count);
        const bool last = step == recording.generations || StopsHere(recording.stop, sample.count);
        // A world resumed at generation 7 with every = 5 gives 7, 10, 15 and so on, then its last
        // generation, whatever their remainders.
        if (step == 0 || last || sample.generation % recording.every == 0) {
            if (!take(sample)) return false;
        }
        if (last) {
            if (late) summary.time = recording.measureTime(late->Counts());
            return true;
        }
        // Asked between generations, so a stop leaves the world whole at the
        // generation it names.
        if (reached && !reached(sample.generation)) return false;
        StepGeneration(world);
        summary.generationsRun = step + 1;
    }
}

}  // namespace pelik::experiment
