/*
 * Adds to the Python World class two factories, two setters and a read-only property, which move a
 * whole ocean between numpy data and the world's current grid. Input is first checked and built
 * into a complete OceanGrid and only then put into the world by SetGrid, so a refused argument
 * raises before a cell has changed. Reading goes the other way, from the current view through
 * ToGrid to CellRows.
 */
#include "python/src/drawing_binding.h"

#include "python/src/drawn_ocean.h"
#include "python/src/initialised_caster.h"
#include "python/src/typed_object.h"

#include <pybind11/numpy.h>

#include <memory>

namespace pelik::python {
namespace {

void SetGrid(PythonWorld& world, const OceanGrid& grid) { SetCurrentGrid(world.World().grids, grid); }

// pybind11 gathers the keywords a binding does not name into kwargs, so the world's parameters
// pass through here without being listed in either factory.
std::unique_ptr<PythonWorld> NewWorld(const OptionalInt& seed, const py::kwargs& parameters)
{
    return std::make_unique<PythonWorld>(seed.object, parameters);
}

constexpr const char* ArraysHelp =
    "kinds, breed_timers and stomachs are (100, 100) integer arrays indexed [x, y], as the attributes "
    "of those names read them: kinds 0 (water), 1 (fish) or 2 (shark), the others 32-bit integers. "
    "Without breed_timers every creature is newborn (0); without stomachs every shark has stomach_size "
    "and every other cell 0.";

constexpr const char* CellsHelp =
    "cells are rows (x, y, kind, breed_timer, stomach), as an (N, 5) array or a list of tuples: the lines "
    "of the runner's --dump and --load-state files, each cell once; the cells not listed are empty water.";

}  // namespace

void BindDrawing(py::class_<PythonWorld>& world)
{
    // The joined help text is a temporary that lives until this def_static call ends; that is long
    // enough, as pybind11 copies doc strings while it registers a function.
    world.def_static(
        "from_arrays",
        [](const Array& kinds, const OptionalArray& breedTimers, const OptionalArray& stomachs,
           const OptionalInt& seed, const py::kwargs& parameters) {
            auto made = NewWorld(seed, parameters);
            // The world has to exist before its grid: the size the arrays must match and the
            // stomach given to sharks by default are both read from it.
            SetGrid(*made, GridOfArrays(kinds.object, breedTimers.object, stomachs.object,
                                        made->World().params.SharksStomachSize, made->World().Size()));
            return made;
        },
        py::arg("kinds"), py::arg("breed_timers") = py::none(), py::arg("stomachs") = py::none(),
        py::kw_only(), py::arg("seed") = py::none(),
        (std::string("A world initialised as World(seed, **parameters), its ocean drawn from arrays. ") +
         ArraysHelp)
            .c_str());
    world.def_static(
        "from_cells",
        [](const Array& cells, const OptionalInt& seed, const py::kwargs& parameters) {
            auto made = NewWorld(seed, parameters);
            SetGrid(*made, GridOfCells(cells.object, made->World().Size()));
            return made;
        },
        py::arg("cells"), py::kw_only(), py::arg("seed") = py::none(),
        (std::string("A world initialised as World(seed, **parameters), its ocean drawn from rows. ") +
         CellsHelp)
            .c_str());
    world.def(
        "set_arrays",
        [](PythonWorld& self, const Array& kinds, const OptionalArray& breedTimers,
           const OptionalArray& stomachs) {
            // The stomach size is read at the time of the call, so sharks set without stomachs get
            // the world's present parameter, not the one it was made with.
            SetGrid(self, GridOfArrays(kinds.object, breedTimers.object, stomachs.object,
                                       self.World().params.SharksStomachSize, self.World().Size()));
        },
        py::arg("kinds"), py::arg("breed_timers") = py::none(), py::arg("stomachs") = py::none(),
        (std::string("Replace every cell of the ocean; the generation, priorities and random source stay. ") +
         ArraysHelp)
            .c_str());
    world.def(
        "set_cells",
        [](PythonWorld& self, const Array& cells) {
            SetGrid(self, GridOfCells(cells.object, self.World().Size()));
        },
        py::arg("cells"),
        (std::string("Replace every cell of the ocean; the generation, priorities and random source stay. ") +
         CellsHelp)
            .c_str());
    // The rows are a new array, so changing them in Python leaves the ocean as it was; set_cells
    // puts them back.
    world.def_property_readonly(
        "cells", [](PythonWorld& self) { return CellRows(ToGrid(self.World().grids.CurrentView())); },
        "The cells that are not all zero as (N, 5) int32 rows (x, y, kind, breed_timer, stomach), x outer "
        "and y inner: what --dump writes, and what from_cells and set_cells take.");
}

}  // namespace pelik::python
