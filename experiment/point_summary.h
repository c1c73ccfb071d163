#pragma once

// What each point of a batch found, over its runs: gathered from the
// finished runs' summaries, one point at a time, so that no row is held.
// Its CSV is one row per point: the point and its parameters, the number of
// runs, and for each kind the mean and standard deviation over the runs of
// a run's mean count, the share of runs in which the kind died out with a
// 95 % Wilson score interval, and the quartiles of the first generation
// without it among those runs. Numbers with a fraction have six decimals.

#include "experiment/csv_rows.h"
#include "experiment/run_record.h"
#include "experiment/statistics.h"
#include "experiment/sweep_plan.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pelik::experiment {

// The runs of one point, in run order.
struct PointRuns {
    std::int64_t point = 0;
    PlannedRun first{};             // its first run: the point's parameters
    std::vector<double> fishMeans;  // each run's mean count over all its generations
    std::vector<double> sharksMeans;
    // The first generation without the kind, in the runs where it died out.
    std::vector<std::int32_t> fishExtinct;
    std::vector<std::int32_t> sharksExtinct;

    std::int64_t Runs() const { return static_cast<std::int64_t>(fishMeans.size()); }
};

// Told each point once its last run is in.
using PointGathered = std::function<void(const PointRuns& point)>;

// Takes the runs of a plan in run order, as a batch hands them over, and
// tells each point when the next begins or the batch ends. A batch that
// begins part way (a continued one) gives its first point only the runs it
// computed.
class PointGatherer {
public:
    PointGatherer(std::int32_t repetitions, PointGathered gathered);

    void Add(const PlannedRun& run, const RunSummary& summary);
    // Tells the last point, if any run came in.
    void Finish();

private:
    std::int32_t repetitions_;
    PointGathered gathered_;
    PointRuns current_;
    bool open_ = false;
};

// A column of the point summary: its name, its kind, and its text for one
// point ("" when it has no value).
struct PointSummaryColumn {
    std::string name;
    ColumnKind kind;
    std::function<std::string(const PointRuns& point)> text;
};

// point, the parameters (fish_pop, ...), runs, then for fish and for sharks:
// _mean, _sd, _extinct_share, _extinct_low, _extinct_high, _extinct_q1,
// _extinct_median, _extinct_q3.
const std::vector<PointSummaryColumn>& PointSummaryColumnTable();
std::vector<std::string> PointSummaryColumns();

void WritePointSummaryHeader(std::ostream& csv);
void WritePointSummaryRow(std::ostream& csv, const PointRuns& point);

}  // namespace pelik::experiment
