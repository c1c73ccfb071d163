#pragma once

// The runner's CSV rows as columns of numbers: the columns and their order
// are the runner's own (RowColumns), each filled from the run and sample the
// runner would write on that row.

#include "runner/experiment.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelik::python {

class RowColumns {
public:
    // Throws std::logic_error if the runner names a column this does not know.
    RowColumns();

    // One row per sample of the run.
    void Add(const runner::RecordedRun& run);

    // The columns in the runner's order, emptied here.
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> Take();

private:
    enum class Source { Run, Seed, Parameter, Generation, Fish, Sharks };
    struct Column {
        Source source;
        std::int32_t SimParams::*parameter = nullptr;
    };

    static Column ColumnNamed(const std::string& name);
    static std::int64_t ValueOf(const Column& column, const runner::RunStart& start,
                                const runner::Sample& sample);

    std::vector<std::string> names_;
    std::vector<Column> columns_;
    std::vector<std::vector<std::int64_t>> values_;
};

}  // namespace pelik::python
