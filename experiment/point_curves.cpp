/*
 * Condenses the runs of each plotted point into one curve, with the spread of every plotted kind
 * at each recorded generation, and writes curves as CSV rows. CurvesOf groups runs already held in
 * memory, while CurveGatherer takes them one at a time and hands on a curve when the next point
 * begins. Both end in CurveOf, and both need the runs of a point to arrive together. The CSV
 * header and rows come from one column table, so they cannot fall out of step.
 */
#include "experiment/point_curves.h"

#include "experiment/csv_rows.h"
#include "experiment/statistics.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace pelik::experiment {
namespace {

// Filled in the order of Spread's fields: mean, deviation, lower quartile, median, upper quartile.
Spread SpreadOf(const std::vector<double>& values)
{
    const Quartiles quartiles = QuartilesOf(values);
    return {Mean(values), SampleStandardDeviation(values), quartiles.lower, quartiles.median,
            quartiles.upper};
}

// A run without samples counts as having ended at generation 0.
std::int32_t LastGeneration(const PlottedRun& run)
{
    return run.samples.empty() ? 0 : run.samples.back().generation;
}

// Each run's place in its samples moves on with the generations, which
// come in order: a point costs its samples once, however long its runs.
class SampleCursors {
public:
    // Keeps only a view of the runs: they must outlive the cursors and the sample pointers that At
    // hands out.
    explicit SampleCursors(std::span<const PlottedRun> runs) : runs_(runs), next_(runs.size(), 0) {}

    // The counts the runs recorded at the generation, run by run.
    void At(std::int32_t generation, std::vector<const Sample*>& found)
    {
        // Generations must be asked for in ascending order, since a cursor never moves back. For
        // samples at 0, 10 and 20, asking for 10 moves the cursor to 1 and leaves it there; asking
        // for 15 moves it to 2 and finds nothing.
        found.clear();
        for (std::size_t k = 0; k < runs_.size(); ++k) {
            const std::vector<Sample>& samples = runs_[k].samples;
            std::size_t& next = next_[k];
            while (next < samples.size() && samples[next].generation < generation) ++next;
            // A run that has ended, or skipped this generation, adds nothing, so found may be
            // shorter than the runs and its places do not match theirs.
            if (next < samples.size() && samples[next].generation == generation)
                found.push_back(&samples[next]);
        }
    }

private:
    std::span<const PlottedRun> runs_;
    std::vector<std::size_t> next_;
};

PointStep StepOf(std::int32_t generation, const std::vector<const Sample*>& found,
                 std::vector<double>& values)
{
    // The number going is the number of samples found, and the spreads below are over those runs
    // alone: a stopped run is left out, not counted as zero.
    PointStep step{generation, static_cast<std::int32_t>(found.size()), {}};
    for (std::size_t k = 0; k < PlottedKinds.size(); ++k) {
        // The caller's buffer is emptied for each kind, so its memory serves every kind and step.
        values.clear();
        for (const Sample* sample : found) values.push_back(double(sample->count.*PlottedKinds[k].field));
        step.kinds[k] = SpreadOf(values);
    }
    return step;
}

using Text = std::function<std::string(const PlannedRun&, const PointCurve&, const PointStep&)>;

// A kind's statistic of a step.
Text SpreadText(std::size_t kind, std::function<std::optional<double>(const Spread&)> statistic)
{
    // Captures by value, because the column table keeps the function long after this call returns.
    return [kind, statistic = std::move(statistic)](const PlannedRun&, const PointCurve&,
                                                    const PointStep& step) {
        return SixDecimals(statistic(step.kinds[kind]));
    };
}

std::vector<PointCurveColumn> MakePointCurveColumns()
{
    using enum ColumnKind;
    std::vector<PointCurveColumn> columns{
        {"point", Integer,
         [](const PlannedRun&, const PointCurve& c, const PointStep&) { return std::to_string(c.point); }}};
    // The parameter cells read the point's first run, which stands for all of its runs.
    for (ParameterCell& cell : ParameterCells())
        columns.push_back({std::move(cell.name), cell.kind,
                           [text = std::move(cell.text)](const PlannedRun& first, const PointCurve&,
                                                         const PointStep&) { return text(first); }});
    columns.insert(
        columns.end(),
        {{"generation", Integer,
          [](const PlannedRun&, const PointCurve&, const PointStep& s) {
              return std::to_string(s.generation);
          }},
         {"runs", Integer,
          [](const PlannedRun&, const PointCurve& c, const PointStep&) { return std::to_string(c.runs); }},
         {"going", Integer,
          [](const PlannedRun&, const PointCurve&, const PointStep& s) { return std::to_string(s.going); }}});
    // Five columns a kind. The plain numbers are wrapped in optional to share one signature with
    // sd, the only one whose column is an OptionalDecimal.
    for (std::size_t k = 0; k < PlottedKinds.size(); ++k) {
        const std::string kind(PlottedKinds[k].name);
        columns.insert(
            columns.end(),
            {{kind + "_mean", Decimal, SpreadText(k, [](const Spread& s) { return std::optional(s.mean); })},
             {kind + "_sd", OptionalDecimal, SpreadText(k, [](const Spread& s) { return s.sd; })},
             {kind + "_q1", Decimal, SpreadText(k, [](const Spread& s) { return std::optional(s.lower); })},
             {kind + "_median", Decimal,
              SpreadText(k, [](const Spread& s) { return std::optional(s.median); })},
             {kind + "_q3", Decimal, SpreadText(k, [](const Spread& s) { return std::optional(s.upper); })}});
    }
    return columns;
}

}  // namespace

PointCurve CurveOf(std::span<const PlottedRun> runs, std::int64_t endGeneration)
{
    // Needs at least one run, as front() has no meaning on an empty span.
    PointCurve curve{runs.front().point, static_cast<std::int32_t>(runs.size()), 0, {}};
    const PlottedRun* longest = &runs.front();
    for (const PlottedRun& run : runs) {
        if (LastGeneration(run) < endGeneration) ++curve.stoppedEarly;
        // Strictly greater, so the first of equally long runs is kept.
        if (LastGeneration(run) > LastGeneration(*longest)) longest = &run;
    }
    SampleCursors cursors(runs);
    std::vector<const Sample*> found;
    std::vector<double> values;
    curve.steps.reserve(longest->samples.size());
    // The longest run sets the generations of the curve. It is among the runs searched, so each
    // step finds at least its sample; a generation that only a shorter run recorded gets no step.
    for (const Sample& sample : longest->samples) {
        cursors.At(sample.generation, found);
        curve.steps.push_back(StepOf(sample.generation, found, values));
    }
    return curve;
}

std::vector<PointCurve> CurvesOf(std::span<const PlottedRun> runs, std::int64_t endGeneration)
{
    std::vector<PointCurve> curves;
    for (std::size_t first = 0; first < runs.size();) {
        // Only neighbours are grouped: points 0, 0, 1, 1, 1 give the stretches 0 to 2 and 2 to 5,
        // and a point that came back later would get a second curve.
        std::size_t end = first;
        while (end < runs.size() && runs[end].point == runs[first].point) ++end;
        curves.push_back(CurveOf(runs.subspan(first, end - first), endGeneration));
        first = end;
    }
    return curves;
}

CurveGatherer::CurveGatherer(std::int32_t repetitions, std::int64_t endGeneration, CurveGathered gathered)
    : repetitions_(repetitions), endGeneration_(endGeneration), gathered_(std::move(gathered))
{
}

void CurveGatherer::Add(const PlannedRun& run, std::vector<Sample> samples)
{
    // Repetitions of a point have consecutive run numbers: with 3 repetitions, runs 6, 7 and 8 all
    // give point 2. Repetitions must not be zero.
    const std::int64_t point = run.run / repetitions_;
    // The previous point is handed on before the new run is stored, so runs_ holds a single point
    // at a time.
    if (!runs_.empty() && point != runs_.front().point) Finish();
    if (runs_.empty()) first_ = run;
    runs_.push_back({run.run, run.seed, point, std::move(samples)});
}

// To be called once more after the last Add, since no later run comes to hand on the final point.
// With nothing gathered it does nothing, so a repeated call is harmless.
void CurveGatherer::Finish()
{
    if (runs_.empty()) return;
    gathered_(first_, CurveOf(runs_, endGeneration_));
    runs_.clear();
}

const std::vector<PointCurveColumn>& PointCurveColumnTable()
{
    // Built on the first call and kept to the program's end, so the reference stays valid.
    static const std::vector<PointCurveColumn> table = MakePointCurveColumns();
    return table;
}

std::vector<std::string> PointCurveColumns()
{
    std::vector<std::string> names;
    for (const PointCurveColumn& column : PointCurveColumnTable()) names.push_back(column.name);
    return names;
}

void WritePointCurvesHeader(std::ostream& csv) { WriteCsvLine(csv, PointCurveColumns()); }

void WritePointCurveRows(std::ostream& csv, const PlannedRun& first, const PointCurve& curve)
{
    const std::vector<PointCurveColumn>& table = PointCurveColumnTable();
    // One row's cells, reused for every step: each is overwritten before the line is written.
    std::vector<std::string> cells(table.size());
    for (const PointStep& step : curve.steps) {
        for (std::size_t k = 0; k < table.size(); ++k) cells[k] = table[k].text(first, curve, step);
        WriteCsvLine(csv, cells);
    }
}

}  // namespace pelik::experiment
