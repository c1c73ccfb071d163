#include "experiment/space_measures.h"

#include "experiment/csv_rows.h"
#include "experiment/statistics.h"

#include <algorithm>
#include <numeric>

namespace pelik::experiment {
namespace {

KindSpread SpreadOf(const KindPatches& patches, KindCorrelation correlation)
{
    return {patches.Count(), std::accumulate(patches.sizes.begin(), patches.sizes.end(), std::int64_t{0}),
            patches.Largest(), std::move(correlation)};
}

std::optional<double> ShareOf(std::int64_t part, std::int64_t whole)
{
    if (whole == 0) return std::nullopt;
    return static_cast<double>(part) / static_cast<double>(whole);
}

std::string Text(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : ""; }

// The kind's correlations, or empty cells, up to the columns' bound.
void AddCorrelations(std::vector<std::string>& cells, const KindSpread& kind, std::int32_t columnsBound)
{
    for (std::int32_t r = 1; r <= columnsBound; ++r) {
        const auto k = static_cast<std::size_t>(r - 1);
        cells.push_back(k < kind.correlation.values.size() ? SixDecimals(kind.correlation.values[k]) : "");
    }
}

}  // namespace

std::int32_t ColumnsBound(const Recording& recording)
{
    return recording.maxDistance.value_or(DefaultMaxDistance);
}

std::int32_t MaxDistanceFor(std::optional<std::int32_t> asked, std::int32_t width, std::int32_t height)
{
    return std::min(asked.value_or(DefaultMaxDistance), std::min(width, height) / 2);
}

std::string MaxDistanceProblem(std::string_view name, std::int32_t maxDistance, std::int32_t width,
                               std::int32_t height)
{
    const std::int32_t largest = std::min(width, height) / 2;
    if (maxDistance < 1) return std::string(name) + " must be at least 1, got " + std::to_string(maxDistance);
    if (maxDistance > largest)
        return std::string(name) + " " + std::to_string(maxDistance) + " lies beyond half the ocean (" +
               std::to_string(width) + " x " + std::to_string(height) + "): at most " +
               std::to_string(largest);
    return {};
}

SpaceMeasures SpaceMeter::Measure(const KindGrid& grid, std::int32_t maxDistance)
{
    const Patches patches = PatchesOf(grid, patches_);
    const FishBesideSharks beside = FishBesideSharksOf(grid, patches_);
    return {maxDistance, SpreadOf(patches.fish, CorrelationOf(grid, Fish, maxDistance, pairs_)),
            SpreadOf(patches.sharks, CorrelationOf(grid, Shark, maxDistance, pairs_)), beside.besideSharks};
}

SpaceMeasures SpaceMeter::Measure(const OceanView& view, std::int32_t maxDistance)
{
    CopyKinds(view, grid_);
    return Measure(grid_, maxDistance);
}

SpaceMeasures MeasureSpace(const KindGrid& grid, std::int32_t maxDistance)
{
    SpaceMeter meter;
    return meter.Measure(grid, maxDistance);
}

SpatialSample SpatialSampleOf(const OceanWorld& world, std::int32_t generation, const Recording& recording,
                              SpaceMeter& meter)
{
    const OceanView view = world.grids.CurrentView();
    return {generation,
            meter.Measure(view, MaxDistanceFor(recording.maxDistance, view.Width(), view.Height()))};
}

std::vector<std::string> SpatialColumns(std::int32_t maxDistance)
{
    std::vector<std::string> names = {"run", "seed"};
    for (const ParameterCell& cell : ParameterCells()) names.push_back(cell.name);
    names.insert(names.end(), {"generation", "fish_patches", "fish_patch_mean", "fish_patch_max",
                               "shark_clusters", "shark_cluster_mean", "shark_cluster_max",
                               "fish_beside_sharks", "fish_corr_length", "sharks_corr_length"});
    for (const char* kind : {"fish", "sharks"}) {
        for (std::int32_t r = 1; r <= maxDistance; ++r)
            names.push_back(std::string(kind) + "_corr_" + std::to_string(r));
    }
    return names;
}

void WriteSpatialHeader(std::ostream& csv, std::int32_t maxDistance)
{
    WriteCsvLine(csv, SpatialColumns(maxDistance));
}

void WriteSpatialRow(std::ostream& csv, const PlannedRun& run, const SpatialSample& sample,
                     std::int32_t columnsBound)
{
    const SpaceMeasures& m = sample.measures;
    std::vector<std::string> cells{std::to_string(run.run), std::to_string(run.seed)};
    for (const ParameterCell& cell : ParameterCells()) cells.push_back(cell.text(run));
    cells.insert(cells.end(),
                 {std::to_string(sample.generation), std::to_string(m.fish.patches),
                  SixDecimals(ShareOf(m.fish.cells, m.fish.patches)), std::to_string(m.fish.largest),
                  std::to_string(m.sharks.patches), SixDecimals(ShareOf(m.sharks.cells, m.sharks.patches)),
                  std::to_string(m.sharks.largest), SixDecimals(ShareOf(m.fishBesideSharks, m.fish.cells)),
                  Text(m.fish.correlation.length), Text(m.sharks.correlation.length)});
    AddCorrelations(cells, m.fish, columnsBound);
    AddCorrelations(cells, m.sharks, columnsBound);
    WriteCsvLine(csv, cells);
}

}  // namespace pelik::experiment
