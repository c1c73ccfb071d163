#pragma once

// The runner's summary, one row per run, as columns for a DataFrame: the
// columns, their order and their text are the experiment core's own table,
// the one the runner's --summary writer reads, so a value here is the very
// number in the runner's file. Each column's kind is the table's too.

#include "experiment/csv_rows.h"
#include "experiment/experiment.h"

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace pelik::python {

namespace py = pybind11;

// A column's texts as its kind's numbers: an int64 array, a float64 array
// (NaN where empty), or for optional integers a pair (int64 values, bool
// mask, true where empty). The texts are read as written, whatever the
// process's locale.
py::object ArrayOf(experiment::ColumnKind kind, const std::vector<std::string>& texts);

class SummaryColumns {
public:
    SummaryColumns();

    void Add(const experiment::PlannedRun& run, const experiment::RunSummary& summary);

    // The columns in the runner's order: an int64 array, a float64 array, or
    // for optional integers a pair (int64 values, bool mask, true where empty).
    py::dict Take();

    // The summaries of rows read back: `rows` holds the runner's row columns
    // as int64 arrays, each run's rows together and its generations one
    // after another; the time measures leave out each run's first
    // `transient` generations. A ValueError names a run whose rows skip a
    // generation.
    static py::dict OfRows(const py::dict& rows, std::int32_t transient);

private:
    std::vector<std::vector<std::string>> texts_;
};

}  // namespace pelik::python
