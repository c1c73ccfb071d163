#pragma once

// planet_pelik._core.Experiment: the runner's runs and sweeps, their rows
// handed to Python as numpy columns.

#include <pybind11/pybind11.h>

namespace pelik::python {

void BindExperiment(pybind11::module_& module);

}  // namespace pelik::python
