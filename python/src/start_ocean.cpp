/*
 * Sorts what the user gave as a start into one of three results: nothing, a whole saved state with
 * its seed, or a shared grid of cells. StartOrState is the widest entry; it hands a state's text
 * to StartOfStateText and everything else to StartOf, which tells paths, Worlds and rows of cells
 * apart. Problems are raised as Python errors that name the start, so every function here needs
 * the GIL.
 */
#include "python/src/start_ocean.h"

#include "experiment/world_state.h"
#include "python/src/drawn_ocean.h"
#include "python/src/file_text.h"
#include "python/src/initialised_caster.h"
#include "python/src/python_arguments.h"
#include "python/src/python_world.h"

namespace pelik::python {
namespace {

// Fills only the saved half of StartOcean and leaves drawn null; the seed travels along because
// the saved run's rows name it.
StartOcean Saved(experiment::SavedRun&& run, std::string name)
{
    return {std::move(run.world), run.seed, nullptr, std::move(name)};
}

StartOcean Drawn(const OceanGrid& grid, std::string name)
{
    // A default Cell{} counts as water, so a single cell that differs from it is enough to accept
    // the grid.
    bool anything = false;
    for (const auto& column : grid) {
        for (const Cell& cell : column) anything = anything || cell != Cell{};
    }
    if (!anything) throw py::value_error("start: " + name + " holds no cell; every run would be empty water");
    // The grid is copied into shared ownership, so the start does not depend on the caller's grid
    // staying alive.
    return {nullptr, 0, std::make_shared<const OceanGrid>(grid), std::move(name)};
}

StartOcean FromFile(const py::handle path, OceanSize size)
{
    const std::filesystem::path file = PathOf(path);
    const std::string name = Repr(file.string());
    // Passed to ReadFileText along with LargestStateText, so the size limit can depend on how the
    // file starts and on the ocean's size.
    const auto larger = [size](std::string_view start) {
        return experiment::LargestOceanFileText(start, size);
    };
    experiment::OceanFileReading reading =
        experiment::ReadOceanFileText(ReadFileText(file, experiment::LargestStateText, larger), size);
    if (reading.problem) throw py::value_error("cannot load " + name + ": " + reading.problem->Describe());
    // A world in the reading means the file was a whole state; otherwise its cells are passed on
    // as read, without going through Drawn.
    if (reading.run.world) return Saved(std::move(reading.run), name);
    return {nullptr, 0, std::move(reading.cells), name};
}

}  // namespace

StartOcean StartOf(py::handle start, OceanSize size)
{
    if (start.is_none()) return {};
    if (IsPath(start)) return FromFile(start, size);
    if (py::isinstance<PythonWorld>(start)) {
        // World() refuses while another thread steps it, so the cells are never copied halfway
        // through a generation.
        const OceanView view = start.cast<PythonWorld&>().World().grids.CurrentView();
        if (view.Size() != size)
            throw py::value_error("start: the World's ocean is " + std::to_string(view.Width()) + " x " +
                                  std::to_string(view.Height()) + ", the runs' " +
                                  std::to_string(size.width) + " x " + std::to_string(size.height) +
                                  "; give width= and height= alike");
        return Drawn(ToGrid(view), "the World");
    }
    // Whatever is left is tried as rows of cells. Only a type error is reworded into the list of
    // accepted kinds; value errors, such as Drawn's for empty water, pass through with their own
    // message.
    try {
        return Drawn(GridOfCells(start, size), "the cells");
    } catch (const py::type_error&) {
        throw py::type_error(
            "start takes a path, a World or rows of cells (x, y, kind, breed_timer, stomach), "
            "not " +
            std::string(py::str(py::type::handle_of(start).attr("__name__"))));
    }
}

StartOcean StartOfStateText(const std::string& text)
{
    experiment::StateReading reading = experiment::ReadStateText(text);
    if (reading.problem) throw py::value_error("cannot load the start state: " + reading.problem->Describe());
    return Saved(std::move(reading.run), "the start state");
}

StartOcean StartOrState(py::handle start, py::handle startState, OceanSize size)
{
    if (startState.is_none()) return StartOf(start, size);
    // Checked only once a state text is present, so a start given alone never gets here.
    if (!start.is_none()) throw py::type_error("start and start_state cannot both be given");
    if (!py::isinstance<py::str>(startState))
        throw py::type_error("start_state must be a state's text, a str");
    return StartOfStateText(startState.cast<std::string>());
}

}  // namespace pelik::python
