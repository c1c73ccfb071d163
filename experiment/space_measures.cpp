/*
 * Measures how fish and sharks lie in an ocean and writes the results as CSV rows. A meter copies
 * the view of a world into a grid of kinds and derives from it patches, contacts between the kinds
 * and pair correlations up to a distance cut to that ocean. One table of columns, each a name with
 * a function that renders its cell, yields both the header and the rows, so the two agree as long
 * as they are given the same bound. That bound does not depend on the ocean's size, which leaves
 * cells empty where a small ocean was measured less far.
 */
#include "experiment/space_measures.h"

#include "experiment/csv_rows.h"
#include "experiment/statistics.h"

#include <algorithm>
#include <numeric>

namespace pelik::experiment {
namespace {

// The sizes of all patches add up to the cells the kind holds, from which the mean size is worked
// out later. The 64-bit zero makes the whole sum run in 64 bits.
KindSpread SpreadOf(const KindPatches& patches, KindCorrelation correlation)
{
    return {patches.Count(), std::accumulate(patches.sizes.begin(), patches.sizes.end(), std::int64_t{0}),
            patches.Largest(), std::move(correlation)};
}

// Seven cells in two patches give 3.5; without patches there is no mean, and none is returned
// instead of dividing by zero.
std::optional<double> ShareOf(std::int64_t part, std::int64_t whole)
{
    if (whole == 0) return std::nullopt;
    return static_cast<double>(part) / static_cast<double>(whole);
}

std::string Text(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : ""; }

using Measured = std::function<std::string(const SpaceMeasures& measures)>;

// Name and renderer stay in one entry, so adding or moving a column changes header and rows
// together.
struct MeasureColumn {
    std::string name;
    ColumnKind kind;
    Measured text;
};

// A kind's patches: their number, mean size and largest.
void AddPatches(std::vector<MeasureColumn>& columns, const std::string& count, const std::string& size,
                KindSpread SpaceMeasures::*kind)
{
    using enum ColumnKind;
    // The member pointer picks fish or sharks and is captured by value, because the renderer
    // outlives this call.
    columns.push_back(
        {count, Integer, [kind](const SpaceMeasures& m) { return std::to_string((m.*kind).patches); }});
    columns.push_back({size + "_mean", OptionalDecimal, [kind](const SpaceMeasures& m) {
                           return SixDecimals(ShareOf((m.*kind).cells, (m.*kind).patches));
                       }});
    columns.push_back({size + "_max", Integer,
                       [kind](const SpaceMeasures& m) { return std::to_string((m.*kind).largest); }});
}

// C(r) of a kind, empty past what was measured.
Measured CorrelationAt(KindSpread SpaceMeasures::*kind, std::int32_t r)
{
    // Distances start at 1 and the vector at 0, so r = 1 reads values[0]. If 10 values were
    // measured, r = 11 gives k = 10, which is past the end and yields an empty cell.
    return [kind, r](const SpaceMeasures& m) {
        const std::vector<double>& values = (m.*kind).correlation.values;
        const auto k = static_cast<std::size_t>(r - 1);
        return k < values.size() ? SixDecimals(values[k]) : std::string();
    };
}

std::vector<MeasureColumn> MeasureColumns(std::int32_t columnsBound)
{
    using enum ColumnKind;
    std::vector<MeasureColumn> columns;
    AddPatches(columns, "fish_patches", "fish_patch", &SpaceMeasures::fish);
    AddPatches(columns, "shark_clusters", "shark_cluster", &SpaceMeasures::sharks);
    columns.push_back({"fish_beside_sharks", OptionalDecimal, [](const SpaceMeasures& m) {
                           return SixDecimals(ShareOf(m.fishBesideSharks, m.fish.cells));
                       }});
    columns.push_back({"fish_corr_length", OptionalInteger,
                       [](const SpaceMeasures& m) { return Text(m.fish.correlation.length); }});
    columns.push_back({"sharks_corr_length", OptionalInteger,
                       [](const SpaceMeasures& m) { return Text(m.sharks.correlation.length); }});
    for (const auto& [name, kind] :
         {std::pair{"fish", &SpaceMeasures::fish}, std::pair{"sharks", &SpaceMeasures::sharks}}) {
        // All distances of fish come before those of sharks: a bound of 2 gives fish_corr_1,
        // fish_corr_2, sharks_corr_1, sharks_corr_2.
        for (std::int32_t r = 1; r <= columnsBound; ++r)
            columns.push_back(
                {std::string(name) + "_corr_" + std::to_string(r), OptionalDecimal, CorrelationAt(kind, r)});
    }
    return columns;
}

}  // namespace

// Takes no account of the ocean, so that runs of different sizes in one file share the same
// columns.
std::int32_t ColumnsBound(const Recording& recording)
{
    return recording.maxDistance.value_or(DefaultMaxDistance);
}

std::int32_t MaxDistanceFor(std::optional<std::int32_t> asked, std::int32_t width, std::int32_t height)
{
    // An asked distance is cut as the default is: in a 40 x 30 ocean nothing beyond 30 / 2 = 15 is
    // measured.
    return std::min(asked.value_or(DefaultMaxDistance), std::min(width, height) / 2);
}

std::string MaxDistanceProblem(std::string_view name, std::int32_t maxDistance, std::int32_t width,
                               std::int32_t height)
{
    // The same half as in MaxDistanceFor, rounded down, so a distance that passes here is measured
    // in full; a shorter side of 31 allows 15.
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
    // Braces evaluate their items from left to right, so the correlation of fish is finished
    // before that of sharks uses pairs_.
    return {maxDistance, SpreadOf(patches.fish, CorrelationOf(grid, Fish, maxDistance, pairs_)),
            SpreadOf(patches.sharks, CorrelationOf(grid, Shark, maxDistance, pairs_)), beside.besideSharks};
}

SpaceMeasures SpaceMeter::Measure(const OceanView& view, std::int32_t maxDistance)
{
    // The meter keeps grid_ and overwrites it for each view, so one meter must not measure for two
    // threads at once.
    CopyKinds(view, grid_);
    return Measure(grid_, maxDistance);
}

SpaceMeasures MeasureSpace(const KindGrid& grid, std::int32_t maxDistance)
{
    // A meter for this one grid; a caller that measures many generations keeps its own and passes
    // it to SpatialSampleOf.
    SpaceMeter meter;
    return meter.Measure(grid, maxDistance);
}

SpatialSample SpatialSampleOf(const OceanWorld& world, std::int32_t generation, const Recording& recording,
                              SpaceMeter& meter)
{
    const OceanView view = world.grids.CurrentView();
    // The distance is worked out from this world's own sides, so it may be smaller than the bound
    // the columns were made for.
    return {generation,
            meter.Measure(view, MaxDistanceFor(recording.maxDistance, view.Width(), view.Height()))};
}

std::vector<SpatialColumn> SpatialColumnTable(std::int32_t columnsBound)
{
    using enum ColumnKind;
    std::vector<SpatialColumn> columns{
        {"run", Integer, [](const PlannedRun& run, const SpatialSample&) { return std::to_string(run.run); }},
        {"seed", Integer,
         [](const PlannedRun& run, const SpatialSample&) { return std::to_string(run.seed); }}};
    // The cells belong to a temporary list that lives as long as the loop, so their names and
    // renderers can be moved out instead of copied.
    for (ParameterCell& cell : ParameterCells())
        columns.push_back({std::move(cell.name), cell.kind,
                           [text = std::move(cell.text)](const PlannedRun& run, const SpatialSample&) {
                               return text(run);
                           }});
    columns.push_back({"generation", Integer, [](const PlannedRun&, const SpatialSample& s) {
                           return std::to_string(s.generation);
                       }});
    for (MeasureColumn& column : MeasureColumns(columnsBound))
        columns.push_back({std::move(column.name), column.kind,
                           [text = std::move(column.text)](const PlannedRun&, const SpatialSample& s) {
                               return text(s.measures);
                           }});
    return columns;
}

std::vector<std::string> SpatialColumns(std::int32_t columnsBound)
{
    std::vector<std::string> names;
    // Builds the full table only for its names, so the header follows the order in which the rows
    // are written.
    for (const SpatialColumn& column : SpatialColumnTable(columnsBound)) names.push_back(column.name);
    return names;
}

void WriteSpatialHeader(std::ostream& csv, std::int32_t columnsBound)
{
    WriteCsvLine(csv, SpatialColumns(columnsBound));
}

void WriteSpatialRow(std::ostream& csv, const PlannedRun& run, const SpatialSample& sample,
                     std::int32_t columnsBound)
{
    // A batch writes a row per recorded generation with one bound: its
    // table is made once per thread.
    thread_local std::int32_t bound = -1;
    thread_local std::vector<SpatialColumn> table;
    // The starting -1 matches no distance a user may ask for, so a thread's first row builds the
    // table, and later rows rebuild it only when the bound changes.
    if (bound != columnsBound) {
        table = SpatialColumnTable(columnsBound);
        // Set after the table, so if building it throws, the next row tries again instead of using
        // a table made for another bound.
        bound = columnsBound;
    }
    std::vector<std::string> cells;
    cells.reserve(table.size());
    for (const SpatialColumn& column : table) cells.push_back(column.text(run, sample));
    WriteCsvLine(csv, cells);
}

}  // namespace pelik::experiment
