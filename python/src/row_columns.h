#pragma once

// The runner's CSV rows as columns of numbers: the columns, their order and
// their values are the experiment core's own table, the one the runner's
// CSV writer reads.

#include "experiment/experiment.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelik::python {

class RowColumns {
public:
    RowColumns();

    // One row per sample of the run.
    void Add(const experiment::RecordedRun& run);

    // The columns in the runner's order, emptied here.
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> Take();

private:
    std::vector<std::vector<std::int64_t>> values_;
};

}  // namespace pelik::python
