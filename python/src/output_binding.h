#pragma once

// The outputs library's temporary files, for the package's own Python code
// that puts a file in place (the join of a cluster's chunks): the same names
// as the runner's, so that either cleans what a killed other left.

#include <pybind11/pybind11.h>

namespace pelik::python {

void BindOutputs(pybind11::module_& module);

}  // namespace pelik::python
