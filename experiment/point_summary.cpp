/*
 * Turns finished runs into one CSV row per point. Add collects consecutive runs into the open
 * point, and hands that point to the callback once a run of another point arrives; Finish does the
 * same for the last one. So runs must come in run order, with Finish after the last. The header
 * and the rows are both written from one column table, so names and cells stay in step.
 */
#include "experiment/point_summary.h"

#include "experiment/csv_rows.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace pelik::experiment {
namespace {

// The sample standard deviation (divided by n - 1): none for one run.
std::string StandardDeviation(const std::vector<double>& values)
{
    return SixDecimals(SampleStandardDeviation(values));
}

// The generations come in run order, so a copy is sorted and the point itself stays as gathered.
std::string QuantileText(const std::vector<std::int32_t>& generations, double q)
{
    // The kind died out in no run: the cell stays empty, since a 0 would read as a generation.
    if (generations.empty()) return "";
    std::vector<double> sorted(generations.begin(), generations.end());
    std::sort(sorted.begin(), sorted.end());
    return SixDecimals(Quantile(sorted, q));
}

// One kind's columns, reading its means and its extinctions.
void AddKind(std::vector<PointSummaryColumn>& columns, const std::string& kind,
             std::vector<double> PointRuns::*means, std::vector<std::int32_t> PointRuns::*extinct)
{
    // Runs() counts the fish means, but serves the sharks too, as Add appends one mean of each
    // kind for every run. It is at least 1, because a point is opened only by a run. With 3
    // extinctions in 8 runs the share is 0.375.
    const auto share = [extinct](const PointRuns& p) {
        return static_cast<double>((p.*extinct).size()) / static_cast<double>(p.Runs());
    };
    const auto wilson = [extinct](const PointRuns& p) {
        return WilsonInterval(static_cast<std::int64_t>((p.*extinct).size()), p.Runs());
    };
    // The outer call fixes q and returns the function that the column keeps and calls for each
    // point.
    const auto quartile = [extinct](double q) {
        return [extinct, q](const PointRuns& p) { return QuantileText(p.*extinct, q); };
    };
    using enum ColumnKind;
    // The lambdas hold their helpers and member pointers by value, because they are called long
    // after this function has returned.
    columns.insert(
        columns.end(),
        {{kind + "_mean", Decimal, [means](const PointRuns& p) { return SixDecimals(Mean(p.*means)); }},
         {kind + "_sd", OptionalDecimal, [means](const PointRuns& p) { return StandardDeviation(p.*means); }},
         {kind + "_extinct_share", Decimal, [share](const PointRuns& p) { return SixDecimals(share(p)); }},
         {kind + "_extinct_low", Decimal,
          [wilson](const PointRuns& p) { return SixDecimals(wilson(p).low); }},
         {kind + "_extinct_high", Decimal,
          [wilson](const PointRuns& p) { return SixDecimals(wilson(p).high); }},
         {kind + "_extinct_q1", OptionalDecimal, quartile(0.25)},
         {kind + "_extinct_median", OptionalDecimal, quartile(0.5)},
         {kind + "_extinct_q3", OptionalDecimal, quartile(0.75)}});
}

std::vector<PointSummaryColumn> MakePointSummaryColumns()
{
    std::vector<PointSummaryColumn> columns{
        {"point", ColumnKind::Integer, [](const PointRuns& p) { return std::to_string(p.point); }}};
    // The text is read from the point's first run, which stands for them all.
    for (ParameterCell& cell : ParameterCells())
        columns.push_back({std::move(cell.name), cell.kind,
                           [text = std::move(cell.text)](const PointRuns& p) { return text(p.first); }});
    columns.push_back(
        {"runs", ColumnKind::Integer, [](const PointRuns& p) { return std::to_string(p.Runs()); }});
    AddKind(columns, "fish", &PointRuns::fishMeans, &PointRuns::fishExtinct);
    AddKind(columns, "sharks", &PointRuns::sharksMeans, &PointRuns::sharksExtinct);
    return columns;
}

// A run without counted generations gives 0 instead of dividing by zero, and so still adds its
// entry to the means.
double RunMean(std::int64_t sum, std::int64_t count)
{
    return count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
}

}  // namespace

PointGatherer::PointGatherer(std::int32_t repetitions, PointGathered gathered)
    : repetitions_(repetitions), gathered_(std::move(gathered))
{
}

void PointGatherer::Add(const PlannedRun& run, const RunSummary& summary)
{
    // Whole division groups the runs: with 4 repetitions, runs 0 to 3 are point 0 and run 4 begins
    // point 1. The repetitions must not be 0.
    const std::int64_t point = run.run / repetitions_;
    // Finish clears open_, so the next test then starts the new point.
    if (open_ && point != current_.point) Finish();
    if (!open_) {
        current_ = PointRuns{point, run, {}, {}, {}, {}};
        open_ = true;
    }
    current_.fishMeans.push_back(RunMean(summary.fishSum, summary.generationsCounted));
    current_.sharksMeans.push_back(RunMean(summary.sharksSum, summary.generationsCounted));
    // Only runs that lost the kind add an entry, so these lists may be shorter than the means.
    if (summary.fishExtinct) current_.fishExtinct.push_back(*summary.fishExtinct);
    if (summary.sharksExtinct) current_.sharksExtinct.push_back(*summary.sharksExtinct);
}

void PointGatherer::Finish()
{
    if (!open_) return;
    // Cleared before the callback, so that a second Finish tells nothing twice.
    open_ = false;
    gathered_(current_);
}

const std::vector<PointSummaryColumn>& PointSummaryColumnTable()
{
    static const std::vector<PointSummaryColumn> table = MakePointSummaryColumns();
    return table;
}

std::vector<std::string> PointSummaryColumns()
{
    std::vector<std::string> names;
    for (const PointSummaryColumn& column : PointSummaryColumnTable()) names.push_back(column.name);
    return names;
}

void WritePointSummaryHeader(std::ostream& csv) { WriteCsvLine(csv, PointSummaryColumns()); }

void WritePointSummaryRow(std::ostream& csv, const PointRuns& point)
{
    std::vector<std::string> cells;
    for (const PointSummaryColumn& column : PointSummaryColumnTable()) cells.push_back(column.text(point));
    WriteCsvLine(csv, cells);
}

}  // namespace pelik::experiment
