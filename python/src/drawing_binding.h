#pragma once

// World's drawing: a world made from numpy arrays or rows of cells, its
// cells set the same ways, and its cells read back as rows.

#include "python/src/python_world.h"

#include <pybind11/pybind11.h>

namespace pelik::python {

void BindDrawing(pybind11::class_<PythonWorld>& world);

}  // namespace pelik::python
