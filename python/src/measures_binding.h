#pragma once

// The experiment core's measures for Python: a world's patches and pair
// correlation, a series' periodogram, and the statistics across a sweep's
// runs generation by generation, each computed by the core's own code.

#include "python/src/python_world.h"

#include <pybind11/pybind11.h>

namespace pelik::python {

// World.patches() and World.correlation(max_distance).
void BindWorldMeasures(pybind11::module_& module, pybind11::class_<PythonWorld>& world);

// periodogram, point_curves_of_rows and the measures' column names.
void BindMeasures(pybind11::module_& module);

}  // namespace pelik::python
