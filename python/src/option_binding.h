#pragma once

// The option table and the experiment file, as the core reads them, for
// sweep(): the keywords an experiment file gives, typed as sweep() takes
// them, so that Python reads every file the runner reads and writes.

#include <pybind11/pybind11.h>

namespace pelik::python {

namespace py = pybind11;

void BindOptions(py::module_& module);

}  // namespace pelik::python
