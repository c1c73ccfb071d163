#pragma once

// An ocean drawn in Python, as numpy arrays of the grid's fields or as rows
// of cells like the lines of a --load-state file, checked with errors that
// name the argument and the cell at fault; and the rows of a world's cells.

#include "sim/ocean_grids.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

namespace pelik::python {

namespace py = pybind11;

// (width, height) integer arrays indexed [x, y], as World.kinds reads them:
// kinds 0, 1 or 2; breed timers and stomachs any 32-bit integer. Without
// breed timers every creature is newborn (0); without stomachs a shark has
// stomachSize, a fish and water 0.
OceanGrid GridOfArrays(py::handle kinds, py::handle breedTimers, py::handle stomachs,
                       std::int32_t stomachSize, OceanSize size);

// Rows (x, y, kind, breed_timer, stomach), each cell once and in an ocean
// of that size; the cells not listed are empty water.
OceanGrid GridOfCells(py::handle cells, OceanSize size);

// The rows of every cell whose fields are not all zero, x outer and y
// inner: an (N, 5) int32 array, the lines --dump writes.
py::array_t<std::int32_t> CellRows(const OceanGrid& grid);

}  // namespace pelik::python
