#include "python/src/world_binding.h"

#include "python/src/python_arguments.h"
#include "python/src/python_world.h"
#include "python/src/world_grids.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_palette.h"
#include "sim/ocean_pixels.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

namespace pelik::python {
namespace {

// The picture the window paints and the runner's --png writes, as
// (300, 300, 3) uint8 RGB rows: y down, x across.
py::array_t<std::uint8_t> Picture(const OceanWorld& world)
{
    const std::vector<std::uint8_t> bytes = OceanPixels(CurrentView(world));
    py::array_t<std::uint8_t> pixels({PictureSide, PictureSide, PixelBytes});
    std::copy(bytes.begin(), bytes.end(), pixels.mutable_data());
    pixels.attr("flags").attr("writeable") = false;
    return pixels;
}

// One attribute per row of the parameter table, so a new parameter needs
// no code here.
void BindParameters(py::class_<PythonWorld>& world)
{
    for (const ParameterInfo& parameter : Parameters) {
        const std::string name = ParameterName(parameter);
        const auto field = parameter.field;
        world.def_property(
            name.c_str(), [field](PythonWorld& self) { return self.World().params.*field; },
            [field, name](PythonWorld& self, py::handle value) {
                const std::int32_t checked = Int32Of(value, name);
                self.World().params.*field = checked;
            },
            std::string(parameter.help).c_str());
    }
}

void BindGrids(py::class_<PythonWorld>& world)
{
    constexpr std::pair<const char*, GridField> Grids[] = {{"kinds", GridField::Kind},
                                                           {"breed_timers", GridField::BreedTimer},
                                                           {"stomachs", GridField::Stomach},
                                                           {"priorities", GridField::Priority}};
    for (const auto& [name, field] : Grids) {
        world.def_property_readonly(
            name, [field = field](PythonWorld& self) { return GridArray(self.World(), field); },
            "A read-only copy, (100, 100) int32 indexed [x, y], of the world at this moment.");
    }
}

// Back and forth through the runner's state format, which holds everything.
void BindPickling(py::class_<PythonWorld>& world)
{
    world.def(py::pickle([](PythonWorld& self) { return py::make_tuple(self.StateText()); },
                         [](const py::tuple& state) {
                             auto restored = std::make_unique<PythonWorld>(py::int_(0), py::kwargs());
                             restored->LoadStateText(state[0].cast<std::string>());
                             return restored;
                         }));
}

void BindCommands(py::class_<PythonWorld>& world, const py::object& population)
{
    world.def("initialize", &PythonWorld::Initialize, py::arg("seed") = py::none(),
              "Empty the ocean, seed the random source, draw new priorities, set iterations to 0; "
              "returns the seed.");
    world.def("empty", [](PythonWorld& self) { ClearOcean(self.World()); });
    world.def("put_in_fish", [](PythonWorld& self) { PutInFish(self.World()); });
    world.def("put_in_sharks", [](PythonWorld& self) { PutInSharks(self.World()); });
    world.def("step", &PythonWorld::Step, py::arg("n") = 1,
              "Run n generations without the GIL; Ctrl-C stops between two of them.");
    world.def("count", [population](PythonWorld& self) {
        const PopulationCount count = CountPopulation(self.World());
        return population(count.fish, count.sharks);
    });
    world.def_property_readonly("iterations", [](PythonWorld& self) { return self.World().Iterations; });
    world.def_property_readonly("seed", &PythonWorld::Seed, "The seed of the last initialize.");
    world.def(
        "picture", [](PythonWorld& self) { return Picture(self.World()); },
        "The ocean as the window paints it: (300, 300, 3) uint8, rows y, columns x.");
}

void BindStates(py::class_<PythonWorld>& world)
{
    world.def(
        "save_state",
        [](PythonWorld& self, const std::optional<std::filesystem::path>& path) -> py::object {
            if (!path) return py::str(self.StateText());
            self.SaveState(*path);
            return py::none();
        },
        py::arg("path") = py::none(), "The state as text, or written whole to the file at path.");
    world.def(
        "load_state",
        [](PythonWorld& self, const std::optional<std::string>& text,
           const std::optional<std::filesystem::path>& path) {
            if (text.has_value() == path.has_value())
                throw py::type_error("load_state takes the state's text or path=, not both or neither");
            if (text) self.LoadStateText(*text);
            if (path) self.LoadStateFile(*path);
        },
        py::arg("text") = py::none(), py::kw_only(), py::arg("path") = py::none(),
        "Replace the world by a saved state, read whole and checked first: a damaged one changes nothing.");
}

}  // namespace

void BindWorld(py::module_& module)
{
    const py::object population =
        py::module_::import("collections")
            .attr("namedtuple")("Population", "fish sharks", py::arg("module") = module.attr("__name__"));
    module.attr("Population") = population;
    py::class_<PythonWorld> world(module, "World",
                                  "An ocean initialised with a seed (a fresh one when None) and the "
                                  "parameters given by keyword.");
    world.def(py::init<py::handle, const py::kwargs&>(), py::arg("seed") = py::none());
    BindParameters(world);
    BindGrids(world);
    BindCommands(world, population);
    BindStates(world);
    BindPickling(world);
}

}  // namespace pelik::python
