#pragma once

// What one generation's ocean looks like in space: how many patches of fish
// and clusters of sharks it holds and how large they are (patches.h), the
// share of fish beside a shark, and each kind's pair correlation up to a
// distance with its correlation length (pair_correlation.h). --spatial
// writes them, one row per run and recorded generation.

#include "experiment/csv_rows.h"
#include "experiment/kind_grid.h"
#include "experiment/pair_correlation.h"
#include "experiment/patches.h"
#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::experiment {

// The correlation's bound when none is given: far enough for the shark
// clusters a default ocean forms, near enough to cost little.
inline constexpr std::int32_t DefaultMaxDistance = 10;

// The bound the rows of a recording have columns for: the one asked for,
// or the default.
std::int32_t ColumnsBound(const Recording& recording);

// The bound measured on a width x height ocean: the one asked for, or the
// default one, no further than half the ocean's shorter side.
std::int32_t MaxDistanceFor(std::optional<std::int32_t> asked, std::int32_t width, std::int32_t height);

// What is wrong with a bound asked for on an ocean of that size, the bound
// called `name` as the user wrote it ("--max-distance"), or "".
std::string MaxDistanceProblem(std::string_view name, std::int32_t maxDistance, std::int32_t width,
                               std::int32_t height);

struct KindSpread {
    std::int64_t patches = 0;
    std::int64_t cells = 0;
    std::int64_t largest = 0;
    KindCorrelation correlation;

    friend bool operator==(const KindSpread&, const KindSpread&) = default;
};

struct SpaceMeasures {
    std::int32_t maxDistance = 0;
    KindSpread fish;
    KindSpread sharks;
    std::int64_t fishBesideSharks = 0;

    friend bool operator==(const SpaceMeasures&, const SpaceMeasures&) = default;
};

// maxDistance at most LargestDistance(grid).
SpaceMeasures MeasureSpace(const KindGrid& grid, std::int32_t maxDistance);

// Measures generation after generation in the same memory.
class SpaceMeter {
public:
    SpaceMeasures Measure(const KindGrid& grid, std::int32_t maxDistance);
    // The view's cells, copied into a grid of the meter's own.
    SpaceMeasures Measure(const OceanView& view, std::int32_t maxDistance);

private:
    KindGrid grid_;
    PatchBuffers patches_;
    PairBuffers pairs_;
};

// One generation's measures of a run.
struct SpatialSample {
    std::int32_t generation = 0;
    SpaceMeasures measures;

    friend bool operator==(const SpatialSample&, const SpatialSample&) = default;
};

// The spatial measures of the world as it is, at the recording's bound
// (MaxDistanceFor the world's size).
SpatialSample SpatialSampleOf(const OceanWorld& world, std::int32_t generation, const Recording& recording,
                              SpaceMeter& meter);

// run, seed, the parameters, generation, fish_patches, fish_patch_mean,
// fish_patch_max, shark_clusters, shark_cluster_mean, shark_cluster_max,
// fish_beside_sharks (a share), fish_corr_length, sharks_corr_length, then
// fish_corr_1..fish_corr_D and sharks_corr_1..sharks_corr_D for the bound D.
// A mean or share of nothing, a length not reached, the correlations of a
// kind on none or all of the cells and those past the bound an ocean allows
// (MaxDistanceFor) are empty.
struct SpatialColumn {
    std::string name;
    ColumnKind kind;
    std::function<std::string(const PlannedRun& run, const SpatialSample& sample)> text;
};
std::vector<SpatialColumn> SpatialColumnTable(std::int32_t columnsBound);
std::vector<std::string> SpatialColumns(std::int32_t columnsBound);
void WriteSpatialHeader(std::ostream& csv, std::int32_t columnsBound);
void WriteSpatialRow(std::ostream& csv, const PlannedRun& run, const SpatialSample& sample,
                     std::int32_t columnsBound);

}  // namespace pelik::experiment
