/*
 * Sets up a world, steps it and prints its counts as CSV and its current cells as text.
 * RunGenerations holds the loop that steps the world; WriteRun gives it a callback that writes
 * each row and ends the loop once the stream has failed. Batch rows come from a series already
 * collected, and reuse WriteCsvRow for their last three columns.
 */
#include "runner/ocean_run.h"

#include "sim/generation_step.h"

#include <ostream>

namespace pelik::runner {

std::unique_ptr<OceanWorld> StartWorld(const SimParams& params, std::uint32_t seed)
{
    // The world is about 285 kB: too large for the stack.
    auto world = std::make_unique<OceanWorld>();
    world->params = params;
    InitializeOcean(*world, seed);
    PutInFish(*world);
    PutInSharks(*world);
    return world;
}

void WriteCsvHeader(std::ostream& csv) { csv << "generation,fish,sharks\n"; }

void WriteCsvRow(std::ostream& csv, std::int32_t generation, const PopulationCount& count)
{
    csv << generation << ',' << count.fish << ',' << count.sharks << '\n';
}

void WriteBatchCsvHeader(std::ostream& csv) { csv << "run,seed,generation,fish,sharks\n"; }

void WriteBatchCsvRows(std::ostream& csv, std::int32_t run, std::uint32_t seed, const Series& series)
{
    for (std::size_t generation = 0; generation < series.size(); ++generation) {
        // No line break here, since WriteCsvRow completes the row: run 2 with seed 7, 50 fish and
        // 5 sharks at generation 0 gives 2,7,0,50,5.
        csv << run << ',' << seed << ',';
        WriteCsvRow(csv, static_cast<std::int32_t>(generation), series[generation]);
    }
}

bool RunGenerations(OceanWorld& world, std::int32_t generations, const CountTaken& take)
{
    if (!take(0, CountPopulation(world))) return false;
    // Counting up to the bound, never past it, keeps generations == INT32_MAX defined.
    for (std::int32_t generation = 0; generation < generations;) {
        StepGeneration(world);
        ++generation;
        // With generations == 2, take sees 0, 1 and 2; a refusal at the last one still returns
        // false.
        if (!take(generation, CountPopulation(world))) return false;
    }
    return true;
}

bool WriteRun(OceanWorld& world, std::int32_t generations, std::ostream& csv, const GenerationDone& done,
              Series* series)
{
    WriteCsvHeader(csv);
    return RunGenerations(world, generations, [&](std::int32_t generation, const PopulationCount& count) {
        WriteCsvRow(csv, generation, count);
        if (series != nullptr) series->push_back(count);
        // Generation 0 is no completed step, and calling an empty std::function would throw.
        if (generation > 0 && done) done(generation);
        return static_cast<bool>(csv);
    });
}

void WriteDump(const OceanWorld& world, std::ostream& dump)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            const Cell cell = world.grids.Current(x, y);
            // Skipped cells leave gaps, so each line carries its own position.
            if (cell == Cell{}) continue;
            dump << x << ' ' << y << ' ' << cell.kind << ' ' << cell.breedTimer << ' ' << cell.stomach
                 << '\n';
        }
    }
}

}  // namespace pelik::runner
