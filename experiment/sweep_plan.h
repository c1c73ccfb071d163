#pragma once

// A batch of runs: points, each a set of the five parameters' values, each
// repeated with the seeds S, S+1, ... so that points compare run for run.
// The points are every combination of the parameters' values, counted like
// an odometer over the parameter table, the last parameter changing
// fastest; or a list given point by point (a points file, a design), in its
// order. Run numbers are fixed by the plan alone: run k is repetition
// k % repetitions of point k / repetitions.

#include "sim/ocean_world.h"
#include "sim/parameter_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace pelik::experiment {

// The most runs one plan may hold: a run number is a 32-bit integer.
inline constexpr std::int64_t MaxRunCount = std::numeric_limits<std::int32_t>::max();

// The most points one list may hold: 2^22, enough for a Sobol design of
// 4 million points, whose parameters take 80 MB.
inline constexpr std::int64_t MaxPoints = std::int64_t{1} << 22;

// Points given one by one. Each point sets the parameters named here; the
// others take the plan's one value.
struct PointList {
    std::array<bool, Parameters.size()> named{};
    std::vector<SimParams> points;
};

struct SweepPlan {
    // One list per parameter, in the order of the parameter table; a
    // parameter that is not swept holds its one value, as does every
    // parameter when the points are listed.
    std::array<std::vector<std::int32_t>, Parameters.size()> values{};
    std::int32_t repetitions = 1;  // every front end's default
    std::uint32_t firstSeed = 0;
    // The points in order, in place of the combinations of `values`.
    std::shared_ptr<const PointList> points{};

    // Every parameter at the one value it has in params.
    static SweepPlan Single(const SimParams& params, std::uint32_t firstSeed, std::int32_t repetitions = 1);

    // How many runs the plan holds, counted wide: a sweep can ask for more
    // runs than a run number holds.
    std::int64_t RunCount() const;
    std::int64_t PointCount() const;
    bool SweepsParameters() const { return PointCount() > 1; }
    // Whether parameter k may differ from point to point, so that naming a
    // point names it.
    bool Varies(std::size_t k) const;
};

// What one run of the plan starts from.
struct PlannedRun {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    SimParams params{};
    // Started from an ocean drawn by hand: the counts of the random fills
    // were not used.
    bool drawn = false;
};

// Run k of the plan; k must lie below RunCount().
PlannedRun RunOfPlan(const SweepPlan& plan, std::int32_t run);

// The parameters of a point; it must lie below PointCount().
SimParams ParamsOfPoint(const SweepPlan& plan, std::int64_t point);

// The values at a point of the parameters that vary:
// "fish-gestation 3, stomach-size 10".
std::string DescribePoint(const SweepPlan& plan, std::int64_t point);

// Repetition k uses seed firstSeed + k, wrapping at 2^32.
constexpr std::uint32_t SeedOfRepetition(std::uint32_t firstSeed, std::int32_t repetition)
{
    return firstSeed + static_cast<std::uint32_t>(repetition);
}

}  // namespace pelik::experiment
