#pragma once

// One world as Python holds it: the simulation's own state, the seed its
// last Initialize used, and a mark that it is stepping with the GIL
// released, during which other threads must leave it alone.

#include "runner/world_state.h"
#include "sim/ocean_world.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pelik::python {

namespace py = pybind11;

class PythonWorld {
public:
    // Initialised with the seed (a fresh one for None), parameters as given
    // by keyword, the others at their defaults.
    PythonWorld(py::handle seed, const py::kwargs& parameters);

    // The world, unless another thread is stepping it.
    OceanWorld& World();
    std::uint32_t Seed() const { return seed_; }

    std::uint32_t Initialize(py::handle seed);
    void Step(py::handle generations);

    std::string StateText();
    void SaveState(const std::filesystem::path& path);
    // Read whole and checked before anything changes.
    void LoadStateText(const std::string& text);
    void LoadStateFile(const std::filesystem::path& path);

    // "<planet_pelik.World seed=7 iterations=40 fish=812 sharks=96 fish_pop=150 ...>",
    // which a thread may ask for while another steps the world.
    std::string Describe();

private:
    void Replace(runner::SavedRun&& run);

    std::unique_ptr<OceanWorld> world_;
    std::uint32_t seed_ = 0;
    bool stepping_ = false;
};

}  // namespace pelik::python
