#pragma once

// The CSV an experiment writes: every row names its run, its seed and its
// five parameter values, so that rows from single runs, batches, sweeps and
// continued batches all read the same way. Integers only: the files are
// byte for byte the same on every machine.

#include "runner/run_record.h"
#include "runner/sweep_plan.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace pelik::runner {

// A parameter's column: its option with '_' for '-', "fish_pop".
std::string ParameterColumn(const ParameterInfo& parameter);

// run, seed, the parameters (fish_pop, ...), then the given columns.
std::vector<std::string> ColumnsNamingTheRun();

// The rows' columns: those naming the run, then generation, fish, sharks.
std::vector<std::string> RowColumns();
void WriteRowsHeader(std::ostream& csv);
void WriteRow(std::ostream& csv, const RunStart& run, const Sample& sample);

// One row per run: those naming the run, then how many generations it ran,
// the generation each kind died out (empty when it did not), and the least,
// most and mean count of each kind over all its generations.
std::vector<std::string> SummaryColumns();
void WriteSummaryHeader(std::ostream& csv);
void WriteSummaryRow(std::ostream& csv, const RunStart& run, const RunSummary& summary);

// sum / count with six decimals, rounded half up, without floating point.
std::string ExactMean(std::int64_t sum, std::int64_t count);

}  // namespace pelik::runner
