/*
 * Defines the Python class World and the namedtuple Population, and ties World's methods and
 * attributes to the C++ simulation. BindWorld makes one py::class_ object and hands it through the
 * Bind functions in turn, each adding its own group of members. The bound lambdas hold no world of
 * their own: they reach it through the PythonWorld they are called on, either by its own methods
 * or by passing self.World() to the simulation's functions. Arguments arrive in thin wrappers
 * around the Python object and are checked inside the call. Grids and pictures leave as fresh
 * read-only arrays, so Python never holds a view into the running world.
 */
#include "python/src/world_binding.h"

#include "python/src/drawing_binding.h"
#include "python/src/file_text.h"
#include "python/src/initialised_caster.h"
#include "python/src/measures_binding.h"
#include "python/src/python_arguments.h"
#include "python/src/python_world.h"
#include "python/src/typed_object.h"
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
// (3 height, 3 width, 3) uint8 RGB rows: y down, x across.
py::array_t<std::uint8_t> Picture(const OceanWorld& world)
{
    const std::vector<std::uint8_t> bytes = OceanPixels(CurrentView(world));
    const PictureSize size = PictureOf(world.Size());
    // The array owns its memory, because the vector is gone once this function returns. The flat
    // copy relies on OceanPixels giving height * width * PixelBytes values in row order: 300 * 300
    // * 3 = 270,000 for the picture described below.
    py::array_t<std::uint8_t> pixels({size.height, size.width, PixelBytes});
    std::copy(bytes.begin(), bytes.end(), pixels.mutable_data());
    // Comes after the copy, since mutable_data() throws on an array that is not writeable.
    pixels.attr("flags").attr("writeable") = false;
    return pixels;
}

std::string TextOf(const py::handle text)
{
    // Checked before the cast because pybind11's conversion to std::string takes bytes as well as
    // str.
    if (!py::isinstance<py::str>(text))
        throw py::type_error("text must be a str, not " +
                             std::string(py::str(py::type::handle_of(text).attr("__name__"))));
    return text.cast<std::string>();
}

// Old spellings keep working for the code that uses them, with a warning
// that names the new one.
void WarnRenamed(const char* old, const char* replacement)
{
    const std::string message = std::string(old) + " is deprecated; use " + replacement;
    // A nonzero result means the caller's warning filter turned the warning into an error: the
    // Python exception is already set and error_already_set carries it out. Callers warn before
    // they do the work, so under such a filter the old spelling changes nothing.
    if (PyErr_WarnEx(PyExc_DeprecationWarning, message.c_str(), 1) != 0) throw py::error_already_set();
}

// One attribute per row of the parameter table, so a new parameter needs
// no code here.
void BindParameters(py::class_<PythonWorld>& world)
{
    for (const ParameterInfo& parameter : Parameters) {
        const std::string name = ParameterName(parameter);
        const auto field = parameter.field;
        // The setter outlives this loop, so it holds the name by copy. It holds the row by
        // reference, which refers to the element of Parameters and not to the loop variable; the
        // table must therefore live as long as the class.
        world.def_property(
            name.c_str(), [field](PythonWorld& self) { return self.World().params.*field; },
            [field, name, &parameter](PythonWorld& self, const Int& value) {
                // The conversion ends before the assignment below, so a value that is refused with
                // an exception leaves the parameter as it was.
                const std::int32_t checked =
                    parameter.TakesEveryValue()
                        ? Int32Of(value.object, name)
                        : InRangeOf(value.object, name, parameter.least, parameter.most);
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
        // A read of the property copies the whole grid. Python code that visits many cells should
        // keep one array: world.kinds[x, y] for all cells of a 100 by 100 ocean would make 10,000
        // arrays of 10,000 cells. The array kept does not follow later steps.
        world.def_property_readonly(
            name, [field = field](PythonWorld& self) { return GridArray(self.World(), field); },
            "A read-only copy, (width, height) int32 indexed [x, y], of the world at this moment.");
    }
}

// __init__ and pickling make the C++ world; on a world that has one they
// refuse rather than leave it or replace it behind the caller's back.
void BindConstruction(py::class_<PythonWorld>& world)
{
    // Self comes as the bare Python object, as there is no C++ world yet for a PythonWorld& to
    // refer to. World(7, fish_pop=20) gives seed 7 and leaves fish_pop alone in the kwargs.
    world.def(
        "__init__",
        [](const Typed<WorldType>& self, const OptionalInt& seed, const py::kwargs& parameters) {
            // Install receives a function that makes the world, so nothing is built unless Install
            // calls it.
            Install<PythonWorld>(self.object, "__init__",
                                 [&] { return std::make_unique<PythonWorld>(seed.object, parameters); });
        },
        py::arg("seed") = py::none(),
        "An ocean initialised with the seed (a fresh one for None) and the parameters given by keyword "
        "(fish_pop=..., ...); the others keep their defaults.");
    // Back and forth through the runner's state format, which holds everything.
    world.def(
        "__getstate__",
        [](PythonWorld& self) { return Typed<StateTupleType>{py::make_tuple(self.StateText())}; },
        "The state text, for pickle and copy.");
    world.def(
        "__setstate__",
        [](const Typed<WorldType>& self, const Typed<StateTupleType>& state) {
            Install<PythonWorld>(self.object, "__setstate__", [&] {
                // The order matters: the length is read only from a tuple, and element 0 only when
                // the length is 1.
                if (!py::isinstance<py::tuple>(state.object) || py::len(state.object) != 1 ||
                    !py::isinstance<py::str>(py::reinterpret_borrow<py::tuple>(state.object)[0]))
                    throw py::type_error("World.__setstate__ takes a tuple of one str, the state text");
                // A scratch world with a fixed seed and default parameters, there only to be
                // overwritten by the state text. If the text is refused, the exception leaves
                // before the return and the scratch world is destroyed, so no half-restored world
                // is handed over.
                auto restored = std::make_unique<PythonWorld>(py::int_(0), py::kwargs());
                restored->LoadStateText(
                    py::reinterpret_borrow<py::tuple>(state.object)[0].cast<std::string>());
                return restored;
            });
        },
        "Made again from pickle's state text.");
    AsOrdinaryMethod(world, "__init__");
    AsOrdinaryMethod(world, "__setstate__");
    world.def("__repr__", &PythonWorld::Describe);
}

void BindCommands(py::class_<PythonWorld>& world, const py::object& population)
{
    world.def(
        "initialize", [](PythonWorld& self, const OptionalInt& seed) { return self.Initialize(seed.object); },
        py::arg("seed") = py::none(),
        "Empty the ocean, seed the random source (a fresh seed for None), draw new priorities, set "
        "iterations to 0; returns the seed. The parameters are kept.");
    world.def(
        "empty", [](PythonWorld& self) { ClearOcean(self.World()); },
        "Take every fish and shark out; the generation and the priorities stay.");
    world.def(
        "put_in_fish", [](PythonWorld& self) { PutInFish(self.World()); },
        "Add fish_pop fish at random free cells, as the window's button does.");
    world.def(
        "put_in_sharks", [](PythonWorld& self) { PutInSharks(self.World()); },
        "Add shark_pop sharks at random free cells, as the window's button does.");
    world.def(
        "step", [](PythonWorld& self, const Int& generations) { self.Step(generations.object); },
        py::arg("generations") = 1,
        "Run that many generations without the GIL; Ctrl-C stops between two of them.");
    // pybind11 tries overloads in the order they were defined. step(), step(5) and
    // step(generations=5) match the first; step(n=5) fails there on the unknown keyword and lands
    // here, where n is keyword-only so that a plain number cannot.
    world.def(
        "step",
        [](PythonWorld& self, const Int& n) {
            WarnRenamed("step(n=...)", "step(generations=...)");
            self.Step(n.object);
        },
        py::kw_only(), py::arg("n"), "The old spelling of step(generations).");
    world.def(
        "count",
        [population](PythonWorld& self) {
            // The lambda owns a reference to the namedtuple class, so count() keeps working even
            // if the module's Population attribute is replaced.
            const PopulationCount count = CountPopulation(self.World());
            return Typed<PopulationType>{population(count.fish, count.sharks)};
        },
        "The fish and the sharks in the ocean now: Population(fish, sharks).");
    world.def_property_readonly(
        "iterations", [](PythonWorld& self) { return self.World().Iterations; },
        "The generations run since the last initialize: the generation the world is at.");
    world.def_property_readonly("seed", &PythonWorld::Seed, "The seed of the last initialize.");
    world.def(
        "picture", [](PythonWorld& self) { return Picture(self.World()); },
        "The ocean as the window paints it: (300, 300, 3) uint8, rows y, columns x.");
}

// A path in both directions, the text through names of its own. A str that
// holds a line break is state text, as load_state took it before.
void BindStates(py::class_<PythonWorld>& world)
{
    world.def(
        "save_state",
        [](PythonWorld& self, const Typed<PathType>& path) { self.SaveState(PathOf(path.object)); },
        py::arg("path"),
        "Write the state to the file at path, whole or not at all, as the runner writes it.");
    // Chosen when no path is given. Unlike the overload above it writes no file and returns the
    // text.
    world.def(
        "save_state",
        [](PythonWorld& self) {
            WarnRenamed("save_state() without a path", "state_text()");
            return self.StateText();
        },
        "The old spelling of state_text().");
    world.def(
        "load_state",
        [](PythonWorld& self, const Typed<PathType>& path) {
            // The str test comes first because TextOf throws on other types, such as a
            // pathlib.Path. "a.txt" is opened as a file, "a\nb" is read as state text; a file
            // whose name really holds a line break can still be given as a Path.
            if (py::isinstance<py::str>(path.object) && TextOf(path.object).find('\n') != std::string::npos) {
                WarnRenamed("load_state(text)", "load_state_text(text)");
                self.LoadStateText(TextOf(path.object));
                return;
            }
            self.LoadStateFile(PathOf(path.object));
        },
        py::arg("path"),
        "Replace the world by the state saved in the file at path, read whole and checked first: a "
        "damaged one raises ValueError with its line and changes nothing. (A str holding a line break "
        "is taken as state text, the old spelling of load_state_text, with a DeprecationWarning.)");
    // Reached by load_state(text=...), which the overload above cannot take because its path is
    // missing.
    world.def(
        "load_state",
        [](PythonWorld& self, const Typed<StrType>& text) {
            WarnRenamed("load_state(text=...)", "load_state_text(text)");
            self.LoadStateText(TextOf(text.object));
        },
        py::kw_only(), py::arg("text"), "The old spelling of load_state_text(text).");
    world.def("state_text", &PythonWorld::StateText, "The state as the runner's state text.");
    world.def(
        "load_state_text",
        [](PythonWorld& self, const Typed<StrType>& text) { self.LoadStateText(TextOf(text.object)); },
        py::arg("text"),
        "Replace the world by a state given as text, checked first as load_state checks a file.");
}

}  // namespace

void BindWorld(py::module_& module)
{
    // The module name is passed so that Population's __module__ names this module. Pickle finds a
    // class by module and name, so the type name here and the attribute set below must stay the
    // same.
    const py::object population =
        py::module_::import("collections")
            .attr("namedtuple")("Population", "fish sharks", py::arg("module") = module.attr("__name__"));
    population.attr("__doc__") =
        "The fish and the sharks counted in an ocean, as World.count() returns them.";
    module.attr("Population") = population;
    py::class_<PythonWorld> world(module, "World",
                                  "One ocean, driven step by step as the window drives it: the parameters "
                                  "are attributes named like the runner's columns, the grids read-only numpy "
                                  "copies, the state the runner's state format.");
    BindConstruction(world);
    BindParameters(world);
    BindGrids(world);
    BindCommands(world, population);
    BindStates(world);
    BindDrawing(world);
    BindWorldMeasures(module, world);
}

}  // namespace pelik::python
