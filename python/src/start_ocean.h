#pragma once

// The ocean the runs of run() and sweep() start from, as the runner's
// --load-state gives it: a whole saved state, which one run goes on from
// exactly, or the cells of an ocean drawn by hand, which every run starts
// from in place of the random fills.

#include "sim/ocean_world.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>

namespace pelik::python {

namespace py = pybind11;

struct StartOcean {
    std::shared_ptr<const OceanWorld> saved;  // a whole state, or none
    std::uint32_t seed = 0;                   // the seed the saved run's rows name
    std::shared_ptr<const OceanGrid> drawn;   // the cells drawn by hand, or none
    std::string name;                         // "'a.state'": what the user gave, for messages
};

// None; a path to a state or a file of cells, told apart by its first line
// as the runner tells them; a World, whose cells are the drawn ocean; or
// rows of cells (x, y, kind, breed_timer, stomach), placed in an ocean of
// `size`, the runs' own. A drawn ocean of empty water is refused, as the
// runner refuses an empty file, and so is a World of another size.
StartOcean StartOf(py::handle start, OceanSize size = DefaultOceanSize);

// A saved state given as its text, as a pickled experiment carries it.
StartOcean StartOfStateText(const std::string& text);

// The start given as an ocean or a path, or as a saved state's text, which a
// pickled experiment carries in place of the path it was read from.
StartOcean StartOrState(py::handle start, py::handle startState, OceanSize size);

}  // namespace pelik::python
