#pragma once

// The world's grids as numpy arrays: copies, indexed [x, y] like the world
// itself, read-only so that writing into one fails loudly instead of
// changing nothing.

#include "sim/ocean_world.h"

#include <pybind11/numpy.h>

#include <cstdint>

namespace pelik::python {

namespace py = pybind11;

// What a cell or the priority grid holds, one array each.
enum class GridField { Kind, BreedTimer, Stomach, Priority };

// A (100, 100) int32 array of that field of the current grid.
py::array_t<std::int32_t> GridArray(const OceanWorld& world, GridField field);

// The current grid, for the picture.
OceanView CurrentView(const OceanWorld& world);

}  // namespace pelik::python
