#pragma once

// The spatial measures of runs, one row per run and recorded generation, as
// columns for a DataFrame: the columns, their order, kinds and text are the
// experiment core's table, the one the runner's --spatial writer reads.

#include "experiment/experiment.h"
#include "experiment/space_measures.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pelik::python {

namespace py = pybind11;

class SpatialColumns {
public:
    // With correlation columns up to columnsBound.
    explicit SpatialColumns(std::int32_t columnsBound);

    void Add(const experiment::PlannedRun& run, const std::vector<experiment::SpatialSample>& samples);

    // The columns in the runner's order, typed as the summary's are (ArrayOf).
    py::dict Take();

private:
    std::vector<experiment::SpatialColumn> table_;
    std::vector<std::vector<std::string>> texts_;
};

}  // namespace pelik::python
