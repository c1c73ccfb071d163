#pragma once

// The runner's CSV rows as columns of numbers: the columns, their order and
// their values are the experiment core's own table, the one the runner's
// CSV writer reads.

#include "experiment/experiment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelik::python {

// One column: its values, and the rows whose cell the runner leaves empty
// (the fills' counts of a run from a drawn ocean), whose value is 0 here.
struct TakenColumn {
    std::string name;
    std::vector<std::int64_t> values;
    std::vector<std::size_t> empty;
};

class RowColumns {
public:
    RowColumns();

    // One row per sample of the run.
    void Add(const experiment::RecordedRun& run);

    // The columns in the runner's order, emptied here.
    std::vector<TakenColumn> Take();

private:
    std::vector<TakenColumn> columns_;
};

}  // namespace pelik::python
