#pragma once

// A sweep written to files as its runs finish, in run order, through the
// runner's own output rules: each file is written beside its name and put
// in place once whole, with the finished runs kept in progress files
// meanwhile, so that after Ctrl-C or a killed process the same call with
// resume goes on from them. Nothing of the rows is held in memory beyond
// the runs that wait for their turn.

#include "experiment/experiment.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pelik::python {

namespace py = pybind11;

struct SweepFiles {
    std::string rows;
    std::optional<std::string> summary;
    bool resume = false;
};

// Raises OSError when a file cannot be written, ValueError for a progress
// file of another sweep, SweepInterrupted (frame None) for Ctrl-C.
void WriteSweep(const experiment::Experiment& experiment, const SweepFiles& files, std::int32_t threads,
                py::handle progress);

}  // namespace pelik::python
