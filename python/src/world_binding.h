#pragma once

// planet_pelik.World: one ocean driven from Python, as the window drives it.

#include <pybind11/pybind11.h>

namespace pelik::python {

void BindWorld(pybind11::module_& module);

}  // namespace pelik::python
