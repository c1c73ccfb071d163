#pragma once

// A batch of runs: every combination of the parameters' values (a point),
// each repeated with the seeds S, S+1, ... so that points compare run for
// run. Run numbers are fixed by the plan alone: run k is repetition
// k % repetitions of point k / repetitions, and points count like an
// odometer over the parameter table, the last parameter changing fastest.

#include "sim/ocean_world.h"
#include "sim/parameter_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace pelik::experiment {

// The most runs one plan may hold: a run number is a 32-bit integer.
inline constexpr std::int64_t MaxRunCount = std::numeric_limits<std::int32_t>::max();

struct SweepPlan {
    // One list per parameter, in the order of the parameter table; a
    // parameter that is not swept holds its one value.
    std::array<std::vector<std::int32_t>, Parameters.size()> values{};
    std::int32_t repetitions = 1;  // every front end's default
    std::uint32_t firstSeed = 0;

    // Every parameter at the one value it has in params.
    static SweepPlan Single(const SimParams& params, std::uint32_t firstSeed, std::int32_t repetitions = 1);

    // How many runs the plan holds, counted wide: a sweep can ask for more
    // runs than a run number holds.
    std::int64_t RunCount() const;
    std::int64_t PointCount() const;
    bool SweepsParameters() const { return PointCount() > 1; }
};

// What one run of the plan starts from.
struct PlannedRun {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    SimParams params{};
};

// Run k of the plan; k must lie below RunCount().
PlannedRun RunOfPlan(const SweepPlan& plan, std::int32_t run);

// The swept parameters' values at a point: "fish-gestation 3, stomach-size 10".
std::string DescribePoint(const SweepPlan& plan, std::int64_t point);

// Repetition k uses seed firstSeed + k, wrapping at 2^32.
constexpr std::uint32_t SeedOfRepetition(std::uint32_t firstSeed, std::int32_t repetition)
{
    return firstSeed + static_cast<std::uint32_t>(repetition);
}

}  // namespace pelik::experiment
