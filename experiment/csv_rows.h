#pragma once

// The CSV an experiment writes: every row names its run, its seed and its
// five parameter values, so that rows from single runs, batches, sweeps and
// continued batches all read the same way. Integers only: the files are
// byte for byte the same on every machine. Each file's columns are one
// table of names and values, which the header, the rows and Python's
// column list all read.

#include "experiment/run_record.h"
#include "experiment/sample_series.h"
#include "experiment/sweep_plan.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelik::experiment {

// A parameter's column: its option with '_' for '-', "fish_pop".
std::string ParameterColumn(const ParameterInfo& parameter);

// A column of the rows: its name, and its value on the row of one sample;
// none, an empty cell, for the counts of the fills in a run from a drawn
// ocean.
struct RowColumn {
    std::string name;
    std::function<std::optional<std::int64_t>(const PlannedRun& run, const Sample& sample)> value;
};

// run, seed, the parameters (fish_pop, ...), generation, fish, sharks.
// fish_pop and shark_pop are empty in a run from a drawn ocean.
const std::vector<RowColumn>& RowColumnTable();

// What the cells of a summary's column hold, declared with the column so
// that a reader of the numbers need not guess them from the text: whole
// numbers, or decimals written with six decimals; an optional column has
// empty cells where it has no value.
enum class ColumnKind { Integer, OptionalInteger, Decimal, OptionalDecimal };

// A column of the summary: its name, its kind, and its text on the row of
// one run ("" when it has no value).
struct SummaryColumn {
    std::string name;
    ColumnKind kind;
    std::function<std::string(const PlannedRun& run, const RunSummary& summary)> text;
};

// One row per run: those naming the run, then how many generations it ran,
// the generation each kind died out (empty when it did not), and the least,
// most and mean count of each kind over all its generations; then, over
// the generations after the transient, each kind's _late_mean, _late_sd,
// _cv, _period and _power, and sharks_lag with its lag_correlation (see
// time_measures.h), each empty where there was nothing to measure.
const std::vector<SummaryColumn>& SummaryColumnTable();

// The columns that name a point's parameters, as in the rows: the name, the
// kind (optional for the fill counts, empty for a drawn ocean), and the
// cell's text for a run of that point.
struct ParameterCell {
    std::string name;
    ColumnKind kind;
    std::function<std::string(const PlannedRun& run)> text;
};
std::vector<ParameterCell> ParameterCells();

// The tables' names, in order.
std::vector<std::string> RowColumns();
std::vector<std::string> SummaryColumns();

// The cells, comma-separated, and a newline: a header or a row.
void WriteCsvLine(std::ostream& csv, const std::vector<std::string>& cells);

void WriteRowsHeader(std::ostream& csv);
void WriteRow(std::ostream& csv, const PlannedRun& run, const Sample& sample);
// Every recorded sample of a run, a row each.
void WriteRows(std::ostream& csv, const PlannedRun& run, std::span<const Sample> samples);
void WriteRows(std::ostream& csv, const PlannedRun& run, const SampleSeries& samples);

void WriteSummaryHeader(std::ostream& csv);
void WriteSummaryRow(std::ostream& csv, const PlannedRun& run, const RunSummary& summary);

// sum / count with six decimals, rounded half up, without floating point.
std::string ExactMean(std::int64_t sum, std::int64_t count);

}  // namespace pelik::experiment
