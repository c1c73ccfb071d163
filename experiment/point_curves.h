#pragma once

// Statistics across runs, generation by generation: for each point and each
// generation its runs recorded, how many of its runs are still going and
// each kind's mean, standard deviation, median and quartiles over them. The
// plots draw them (the mean over a band between the quartiles), and
// --point-curves writes them, one row per point and generation. A run that
// --stop-when ended leaves the later generations to the others.

#include "experiment/csv_rows.h"
#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::experiment {

struct PlottedRun {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    std::int64_t point = 0;  // the runs of a point come together
    std::vector<Sample> samples;
};

struct PlottedKind {
    std::string_view name;
    std::int64_t PopulationCount::*field;
};

inline constexpr std::array<PlottedKind, 2> PlottedKinds{
    {{"fish", &PopulationCount::fish}, {"sharks", &PopulationCount::sharks}}};

// Over the runs still going at one generation: quartiles interpolated
// linearly between the sorted counts, as numpy and pandas do by default, and
// the sample standard deviation (none for a single run).
struct Spread {
    double mean = 0;
    std::optional<double> sd;
    double lower = 0;  // first quartile
    double median = 0;
    double upper = 0;  // third quartile
};

struct PointStep {
    std::int32_t generation = 0;
    std::int32_t going = 0;         // runs that recorded this generation
    std::array<Spread, 2> kinds{};  // in the order of PlottedKinds
};

struct PointCurve {
    std::int64_t point = 0;
    std::int32_t runs = 0;
    std::int32_t stoppedEarly = 0;  // runs whose last generation comes before endGeneration
    std::vector<PointStep> steps;
};

// The curve of one point's runs (not empty). Its generations are those of
// its longest run: a run stopped early also records the generation it
// stopped at, which its fellows do not, and a mean of it alone would be a
// spike.
PointCurve CurveOf(std::span<const PlottedRun> runs, std::int64_t endGeneration);

// The curves of runs that come point by point.
std::vector<PointCurve> CurvesOf(std::span<const PlottedRun> runs, std::int64_t endGeneration);

// Told each point's curve, with the first run of the point (its parameters).
using CurveGathered = std::function<void(const PlannedRun& first, const PointCurve& curve)>;

// Takes a batch's runs in run order and tells each point's curve once its
// last run is in, holding only the runs of the point being gathered.
class CurveGatherer {
public:
    CurveGatherer(std::int32_t repetitions, std::int64_t endGeneration, CurveGathered gathered);

    void Add(const PlannedRun& run, std::vector<Sample> samples);
    // Tells the last point, if any run came in.
    void Finish();

private:
    std::int32_t repetitions_;
    std::int64_t endGeneration_;
    CurveGathered gathered_;
    PlannedRun first_{};
    std::vector<PlottedRun> runs_;
};

// A column of the point curves: its name, its kind, and its text on the row
// of one step of a point's curve, the point named by its first run.
struct PointCurveColumn {
    std::string name;
    ColumnKind kind;
    std::function<std::string(const PlannedRun& first, const PointCurve& curve, const PointStep& step)> text;
};

// point, the parameters (fish_pop, ...), generation, runs, going, then for
// fish and for sharks: _mean, _sd, _q1, _median, _q3. Fractions have six
// decimals; _sd is empty where one run is going.
const std::vector<PointCurveColumn>& PointCurveColumnTable();
std::vector<std::string> PointCurveColumns();
void WritePointCurvesHeader(std::ostream& csv);
void WritePointCurveRows(std::ostream& csv, const PlannedRun& first, const PointCurve& curve);

}  // namespace pelik::experiment
