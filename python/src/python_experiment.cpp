/*
 * Turns the Python arguments of a sweep into a checked experiment, then runs it and hands the
 * results back as arrays or files. The constructor converts and checks the arguments in options_,
 * settles the start and the seed, and fixes the result in experiment_, which the const methods
 * read without changing it. Rows picks a batch of runs, computes them with the GIL released and
 * gathers them column by column; a saved start goes through ContinuedRun instead of the batch
 * runner. Write checks its arguments and leaves the running to WriteSweep. Arguments goes the
 * other way, from the stored settings back to keyword arguments.
 */
#include "python/src/python_experiment.h"

#include "experiment/batch_run.h"
#include "experiment/oscillations.h"
#include "experiment/population_plot.h"
#include "experiment/settings_check.h"
#include "experiment/space_measures.h"
#include "experiment/sweep_plan.h"
#include "experiment/world_state.h"
#include "python/src/batch_checks.h"
#include "python/src/drawn_ocean.h"
#include "python/src/python_arguments.h"
#include "python/src/python_points.h"
#include "python/src/row_columns.h"
#include "python/src/spatial_columns.h"
#include "python/src/summary_columns.h"
#include "python/src/sweep_writer.h"
#include "python/src/without_gil.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace pelik::python {
namespace {

using namespace pybind11::literals;

// The words as the module spells them, "fish_extinct"; the runner's own
// "fish-extinct" is taken too. `word` is set to the module's spelling.
experiment::StopWhen StopOf(py::handle value, std::string& word)
{
    // Checked before the conversion below, since py::str would turn None or 3 into text and the
    // complaint would then be about an unknown word.
    if (!py::isinstance<py::str>(value))
        throw py::type_error("stop_when must be a string, not " +
                             std::string(py::str(py::type::handle_of(value).attr("__name__"))));
    const std::string name = py::str(value);
    std::string runnerWord = name;
    // Either spelling ends up as the runner's: "fish_extinct" becomes "fish-extinct", and
    // "fish-extinct" stays as it is. name keeps what the caller typed, for the error message.
    std::replace(runnerWord.begin(), runnerWord.end(), '_', '-');
    const auto stop = experiment::StopWhenNamed(runnerWord);
    if (!stop)
        throw py::value_error("stop_when takes " + ModuleWord(experiment::StopWordList("'")) + ", got " +
                              Repr(name));
    // Set from the stop that was found, not from the caller's text, so both spellings are stored
    // alike. On an error word is left untouched.
    word = ModuleWord(experiment::WordOf(*stop));
    return *stop;
}

// The vector becomes the array's memory: rows are not copied again.
py::array_t<std::int64_t> ToArray(std::vector<std::int64_t>&& values)
{
    // The vector moves to the heap so that it can outlive this call. The capsule is the array's
    // base: NumPy keeps it alive as long as the array needs the memory, and its destructor then
    // deletes the vector. Without a base, py::array_t would copy the data and nothing would free
    // the vector.
    auto* owned = new std::vector<std::int64_t>(std::move(values));
    const py::capsule release(owned,
                              [](void* data) { delete static_cast<std::vector<std::int64_t>*>(data); });
    return py::array_t<std::int64_t>(static_cast<py::ssize_t>(owned->size()), owned->data(), release);
}

// A column with empty cells holds floats, NaN in those cells, as pandas
// reads the runner's CSV.
py::array ToColumn(TakenColumn&& column)
{
    // column.empty lists row indices: values {5, 0, 7} with empty {1} become 5.0, NaN, 7.0, the
    // second loop overwriting whatever stood in the empty cell's place. Without empty cells the
    // column stays int64.
    if (column.empty.empty()) return ToArray(std::move(column.values));
    py::array_t<double> values(static_cast<py::ssize_t>(column.values.size()));
    auto cells = values.mutable_unchecked<1>();
    for (std::size_t k = 0; k < column.values.size(); ++k)
        cells(static_cast<py::ssize_t>(k)) = static_cast<double>(column.values[k]);
    for (const std::size_t k : column.empty)
        cells(static_cast<py::ssize_t>(k)) = std::numeric_limits<double>::quiet_NaN();
    return values;
}

// A run range given from Python, checked against the experiment's runs.
experiment::BatchPlan BatchOf(std::int32_t first, py::handle end, py::handle jobs, std::int32_t runs)
{
    experiment::BatchPlan plan{first, end.is_none() ? runs : CountOf(end, "end_run", 0),
                               jobs.is_none() ? experiment::UsableCores() : CountOf(jobs, "jobs", 1)};
    // endRun is exclusive: of 10 runs, 2 and 5 select runs 2, 3 and 4. An empty range is refused
    // too, so first 10 of 10 fails even with end left out, which then stands for 10.
    if (plan.firstRun >= plan.endRun || plan.endRun > runs) {
        throw py::value_error("runs " + std::to_string(plan.firstRun) + ".." + std::to_string(plan.endRun) +
                              " do not lie within the experiment's " + std::to_string(runs) + " runs");
    }
    return plan;
}

}  // namespace

// The steps depend on their order: points are compared with the keywords already read, the plan
// checks need the points, the start needs the size that the parameters give, and the seed and plan
// depend on whether the start is a saved state.
PythonExperiment::PythonExperiment(py::handle seed, py::handle runs, py::handle generations, py::handle every,
                                   py::handle stopWhen, py::handle transient, py::handle maxDistance,
                                   py::handle points, py::handle firstRun, py::handle start,
                                   py::handle startState, const py::kwargs& parameters)
{
    options_.recording.generations = CountOf(generations, "generations", 0);
    options_.runs = CountOf(runs, "runs", 1);
    options_.recording.every = CountOf(every, "every", 1);
    options_.recording.stop = StopOf(stopWhen, stopWhen_);
    if (!transient.is_none()) options_.recording.transient = CountOf(transient, "transient", 0);
    if (!maxDistance.is_none()) options_.recording.maxDistance = CountOf(maxDistance, "max_distance", 1);
    firstRun_ = CountOf(firstRun, "first_run", 0);
    for (const auto& [key, value] : parameters) {
        const std::string name = py::str(key);
        // ParameterNamed must return a reference into Parameters, not to a copy: its distance from
        // the first element is the index that values and given share with Parameters.
        const auto index = static_cast<std::size_t>(&ParameterNamed(name) - Parameters.data());
        options_.values[index] = ValuesOf(value, name);
        options_.given[index] = true;
    }
    if (!points.is_none()) options_.points = PointsOf(points, options_);
    if (std::string problem = experiment::PlanProblem(options_, firstRun_, KeywordWords()); !problem.empty())
        throw py::value_error(problem);
    if (std::string problem = experiment::SizeProblem(options_, KeywordWords()); !problem.empty())
        throw py::value_error(problem);
    if (std::string problem = experiment::MeasuresProblem(options_, KeywordWords()); !problem.empty())
        throw py::value_error(problem);
    start_ = StartOrState(start, startState, options_.Params().Size());
    if (start_.drawn) {
        if (std::string problem = experiment::DrawnSizeProblem(options_, KeywordWords()); !problem.empty())
            throw py::value_error(problem);
    }
    if (start_.saved) CheckSavedStart(seed);
    seed_ = start_.saved ? start_.seed : SeedOf(seed);
    // A saved state makes a plan of one run with its own parameters and seed. options_ does not
    // take those over, which is why Arguments leaves the parameters out in that case.
    const experiment::SweepPlan plan =
        start_.saved ? experiment::SweepPlan::Single(start_.saved->params, seed_) : options_.Plan(seed_);
    experiment_ = {plan, options_.recording, start_.drawn};
}

// What a saved state cannot be used with, as the runner refuses it with --load-state.
void PythonExperiment::CheckSavedStart(py::handle seed) const
{
    // Takes the caller's seed handle rather than seed_, which is not set yet when the constructor
    // calls this and could not tell a given seed from a drawn one.
    const std::string problem = experiment::SavedStateProblem(
        options_, !seed.is_none(), options_.points != nullptr, firstRun_, KeywordWords());
    if (!problem.empty()) throw py::value_error(problem + " (" + start_.name + ")");
}

py::dict PythonExperiment::Arguments() const
{
    py::dict arguments("seed"_a = seed_, "runs"_a = options_.runs,
                       "generations"_a = options_.recording.generations, "every"_a = options_.recording.every,
                       "stop_when"_a = stopWhen_, "first_run"_a = firstRun_);
    arguments["transient"] = py::cast(options_.recording.transient);
    arguments["max_distance"] = py::cast(options_.recording.maxDistance);
    arguments["points"] = py::none();
    // A saved state brings its own seed and parameters, which may not be given beside it.
    if (start_.saved) {
        arguments["seed"] = py::none();
        arguments["start_state"] = experiment::StateText(*start_.saved, start_.seed);
        return arguments;
    }
    if (start_.drawn) arguments["start"] = CellRows(*start_.drawn);
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // A parameter that the points name is handed on by its points column alone, as the
        // constructor refuses one given both ways. If the points name fish_gestation, it appears
        // inside points and the other parameters appear as keywords.
        if (options_.points && options_.points->named[k]) continue;
        arguments[py::str(ParameterName(Parameters[k]))] = py::cast(options_.values[k]);
    }
    if (options_.points) arguments["points"] = PointColumns(*options_.points);
    return arguments;
}

py::tuple PythonExperiment::Title() const
{
    // Read from experiment_, so a saved start is titled by its one-run plan and not by options_.
    const experiment::PlotTitle title =
        experiment::TitleOf(experiment_.plan, experiment_.recording.generations);
    return py::make_tuple(title.heading, title.parameters);
}

experiment::RecordedRun PythonExperiment::ContinuedRun(const experiment::Experiment& experiment) const
{
    experiment::RecordedRun run{experiment::RunOfPlan(experiment.plan, 0), {}, {}};
    // About 285 kB: kept off the stack.
    const auto world = std::make_unique<OceanWorld>(*start_.saved);
    experiment::SpaceMeter meter;
    // Steps a copy of the saved world, as the start has to stay unchanged for the next call.
    // Spatial measures are taken inside the callback because they read *world, which moves on to
    // later generations afterwards.
    experiment::RecordRun(
        *world, experiment.recording,
        [&](const experiment::Sample& sample) {
            run.samples.Add(sample);
            if (experiment.recording.spatial)
                run.spatial.push_back(
                    experiment::SpatialSampleOf(*world, sample.generation, experiment.recording, meter));
            return true;
        },
        run.summary);
    return run;
}

experiment::Experiment PythonExperiment::Measuring(bool summary, bool spatial) const
{
    // A copy, so that what one call measures does not carry over to the next.
    experiment::Experiment measuring = experiment_;
    if (summary) measuring.recording.measureTime = experiment::MeasureTime;
    measuring.recording.spatial = spatial;
    return measuring;
}

py::object PythonExperiment::Rows(py::handle first, py::handle end, py::handle jobs, py::handle progress,
                                  bool summary, bool spatial) const
{
    // With first left out the batch begins at firstRun_, yet the range is checked against the run
    // count of the whole plan: first_run=4 of 10 runs covers runs 4 to 9.
    const experiment::BatchPlan plan =
        BatchOf(first.is_none() ? firstRun_ : CountOf(first, "first_run", 0), end, jobs, RunCount());
    const experiment::Experiment measuring = Measuring(summary, spatial);
    RowColumns columns;
    BatchChecks checks(progress, plan.Runs());
    // One past the last run taken, starting at firstRun so that a sweep stopped before its first
    // run counts 0 done. In a batch from run 2, taking runs 2 and 3 leaves next at 4, which makes
    // 2 done. The count relies on runs arriving in order.
    std::int32_t next = plan.firstRun;
    SummaryColumns summaries;
    SpatialColumns spatialRows(experiment::ColumnsBound(measuring.recording));
    // On this thread, run by run: the moment to let Ctrl-C and the progress
    // callback in.
    const auto take = [&](experiment::RecordedRun&& run) {
        columns.Add(run);
        if (summary) summaries.Add(run.start, run.summary);
        if (spatial) spatialRows.Add(run.start, run.spatial);
        next = run.start.run + 1;
        return checks.AfterRun(next - plan.firstRun);
    };
    // Code in this block must not touch Python objects unless it takes the GIL back first. The
    // dict and its arrays are therefore made after the block.
    WithoutGil([&] {
        if (start_.saved)
            take(ContinuedRun(measuring));
        else
            experiment::RunBatch(measuring, plan, take);
    });
    py::dict rows;
    for (TakenColumn& column : columns.Take()) rows[py::str(column.name)] = ToColumn(std::move(column));
    // Comes after rows is filled and before anything is returned, so that it gets the columns of
    // the runs already taken together with their number.
    checks.RaiseFailure(rows, next - plan.firstRun, "the sweep was interrupted");
    if (!summary && !spatial) return rows;
    // The triple keeps its shape when just one of the two is asked for: the summary stays at index
    // 1 and the spatial columns at index 2.
    return py::make_tuple(rows, summary ? py::object(summaries.Take()) : py::none(),
                          spatial ? py::object(spatialRows.Take()) : py::none());
}

void PythonExperiment::Write(py::handle path, py::handle summaryPath, py::handle jobs, py::handle progress,
                             bool resume) const
{
    // Files are written from the first run of a batch drawn at random or by hand.
    if (start_.saved) throw py::value_error("a sweep from a saved state is one run: leave out path=");
    if (firstRun_ != 0)
        throw py::value_error("first_run applies to a sweep returned as rows: leave out path=");
    // os.fspath turns a pathlib.Path into its text and raises TypeError for something that is no
    // path, such as a number.
    const py::object fspath = py::module_::import("os").attr("fspath");
    SweepFiles files{py::str(fspath(path)), std::nullopt, resume};
    if (!summaryPath.is_none()) files.summary = py::str(fspath(summaryPath));
    const std::int32_t threads = jobs.is_none() ? experiment::UsableCores() : CountOf(jobs, "jobs", 1);
    // The summary is measured only when a file is wanted for it; spatial measures are off, as this
    // call takes no path for them.
    WriteSweep(Measuring(files.summary.has_value(), false), files, threads, progress);
}

}  // namespace pelik::python
