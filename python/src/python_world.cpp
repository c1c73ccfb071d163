#include "python/src/python_world.h"

#include "experiment/world_state.h"
#include "outputs/output_target.h"
#include "outputs/whole_file.h"
#include "python/src/file_text.h"
#include "python/src/python_arguments.h"
#include "python/src/without_gil.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"

#include <sstream>
#include <stdexcept>

namespace pelik::python {
namespace {

// A step of about 35 µs: checking for Ctrl-C every hundred keeps the
// notebook responsive at no measurable cost.
constexpr std::int32_t StepsBetweenSignalChecks = 100;

class SteppingMark {
public:
    explicit SteppingMark(bool& stepping) : stepping_(stepping) { stepping_ = true; }
    ~SteppingMark() { stepping_ = false; }
    SteppingMark(const SteppingMark&) = delete;
    SteppingMark& operator=(const SteppingMark&) = delete;

private:
    bool& stepping_;
};

SimParams ParamsOf(const py::kwargs& parameters)
{
    SimParams params;
    for (const auto& [key, value] : parameters) {
        const std::string name = py::str(key);
        params.*ParameterNamed(name).field = Int32Of(value, name);
    }
    return params;
}

[[noreturn]] void ThrowOsError(const std::string& problem)
{
    PyErr_SetString(PyExc_OSError, problem.c_str());
    throw py::error_already_set();
}

// The whole world, or a ValueError with the line at fault: "cannot load
// 'a.state': line 9: expected 'random' and 625 numbers".
experiment::SavedRun ReadWorld(experiment::StateReading reading, const std::string& what)
{
    if (reading.problem) throw py::value_error("cannot load " + what + ": " + reading.problem->Describe());
    return std::move(reading.run);
}

// The runner's output file: written beside the target and renamed into place
// only when whole.
void WriteWhole(const std::filesystem::path& path, const std::string& text)
{
    if (path.string() == outputs::StandardOutputPath) {
        throw py::value_error("save_state(path) writes a file; '-' would be standard output");
    }
    if (const std::string problem = outputs::WriteWholeFile("state", path.string(), text); !problem.empty())
        ThrowOsError(problem);
}

}  // namespace

PythonWorld::PythonWorld(py::handle seed, const py::kwargs& parameters)
{
    const SimParams params = ParamsOf(parameters);
    seed_ = SeedOf(seed);
    // About 285 kB: kept off the stack.
    world_ = std::make_unique<OceanWorld>();
    world_->params = params;
    InitializeOcean(*world_, seed_);
}

OceanWorld& PythonWorld::World()
{
    if (stepping_) throw std::runtime_error("the world is stepping in another thread");
    return *world_;
}

std::uint32_t PythonWorld::Initialize(py::handle seed)
{
    OceanWorld& world = World();
    seed_ = SeedOf(seed);
    InitializeOcean(world, seed_);
    return seed_;
}

// Runs without the GIL, taking it back between slices to let Ctrl-C stop
// the steps: the world is then whole, at the generation Iterations names.
void PythonWorld::Step(py::handle generations)
{
    const std::int32_t count = CountOf(generations, "generations", 0);
    OceanWorld& world = World();
    const SteppingMark mark(stepping_);
    for (std::int32_t done = 0; done < count;) {
        const std::int32_t slice = std::min(count - done, StepsBetweenSignalChecks);
        WithoutGil([&] {
            for (std::int32_t k = 0; k < slice; ++k) StepGeneration(world);
        });
        done += slice;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
}

std::string PythonWorld::StateText() { return experiment::StateText(World(), seed_); }

void PythonWorld::SaveState(const std::filesystem::path& path) { WriteWhole(path, StateText()); }

void PythonWorld::LoadStateText(const std::string& text)
{
    World();
    Replace(ReadWorld(experiment::ReadStateText(text), "the state"));
}

void PythonWorld::LoadStateFile(const std::filesystem::path& path)
{
    World();
    // Read to one byte past the largest state, which the reader then refuses as too large.
    std::istringstream text(ReadFileText(path, experiment::LargestStateText));
    Replace(ReadWorld(experiment::ReadSavedState(text), Repr(path.string())));
}

std::string PythonWorld::Describe()
{
    if (stepping_) return "<planet_pelik.World stepping in another thread>";
    const PopulationCount count = CountPopulation(*world_);
    std::string text = "<planet_pelik.World seed=" + std::to_string(seed_) +
                       " iterations=" + std::to_string(world_->Iterations) +
                       " fish=" + std::to_string(count.fish) + " sharks=" + std::to_string(count.sharks);
    for (const ParameterInfo& parameter : Parameters)
        text += " " + ParameterName(parameter) + "=" + std::to_string(world_->params.*parameter.field);
    return text + ">";
}

void PythonWorld::Replace(experiment::SavedRun&& run)
{
    world_ = std::move(run.world);
    seed_ = run.seed;
}

}  // namespace pelik::python
