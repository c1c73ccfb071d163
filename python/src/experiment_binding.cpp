/*
 * Exposes batch runs to Python: an Experiment class, whose keywords describe the runs and whose
 * methods compute or write their rows, and module functions and constants that hand the core's
 * column names, defaults, limits and colours to the Python side. The lambdas mostly unpack typed
 * wrappers, call PythonExperiment or the core, and wrap the result again. Construction from
 * keywords and from pickled state ends in the same PythonExperiment constructor, so a copy on a
 * worker is built from the same kind of arguments as the first one.
 */
#include "python/src/experiment_binding.h"

#include "experiment/csv_rows.h"
#include "experiment/plot_page.h"
#include "experiment/plot_palette.h"
#include "experiment/point_summary.h"
#include "experiment/run_record.h"
#include "experiment/space_measures.h"
#include "experiment/sweep_plan.h"
#include "python/src/batch_checks.h"
#include "python/src/initialised_caster.h"
#include "python/src/python_arguments.h"
#include "python/src/python_experiment.h"
#include "python/src/python_points.h"
#include "python/src/summary_columns.h"
#include "python/src/typed_object.h"
#include "sim/ocean_palette.h"

#include <pybind11/stl.h>

#include <string>
#include <utility>

namespace pelik::python {
namespace {

// The order is that of PythonExperiment's constructor, because FromArguments passes the values on
// by position: "stop_when" stands at index 4 and goes in as given[4]. A new keyword needs its
// place here and in both constructor calls; one left out here would stay in the dict and be passed
// on as an ocean parameter.
constexpr const char* ArgumentNames[] = {"seed",      "runs",      "generations",  "every",
                                         "stop_when", "transient", "max_distance", "points",
                                         "first_run", "start",     "start_state"};

// Rebuilt on a Dask worker from the arguments it was made with.
std::unique_ptr<PythonExperiment> FromArguments(const py::dict& arguments)
{
    // This is a second reference to the caller's dict, not a copy, so the pops below take the
    // names out of the caller's dict as well. The caller must pass one it can spare.
    py::dict parameters(arguments);
    py::object given[std::size(ArgumentNames)];
    // A name that is absent becomes None. What is left once these names are gone is the ocean's
    // parameters, which go in as the kwargs.
    for (std::size_t k = 0; k < std::size(ArgumentNames); ++k)
        given[k] = parameters.attr("pop")(ArgumentNames[k], py::none());
    return std::make_unique<PythonExperiment>(given[0], given[1], given[2], given[3], given[4], given[5],
                                              given[6], given[7], given[8], given[9], given[10],
                                              py::kwargs(std::move(parameters)));
}

// Builds a new dict at each call, so a caller that changes its colours changes no one else's.
Typed<PaletteType> Palette()
{
    py::dict colors;
    for (const auto& [name, color] :
         {std::pair{"water", WaterColor}, {"fish", FishColor}, {"sharks", SharkColor}})
        colors[name] = py::make_tuple(color.red, color.green, color.blue);
    return {std::move(colors)};
}

// Binds the two ways an Experiment comes to life. Both take self as a plain Python object rather
// than as a PythonExperiment, because at that point there is no C++ experiment inside it yet;
// Install is given a factory that makes one.
void BindConstruction(py::class_<PythonExperiment>& experiment)
{
    // The defaults of runs, generations, every and stop_when are read from default-made SweepPlan
    // and Recording objects, so a default changed in the core changes here too. All the arguments
    // are keyword-only, and the unnamed ones are collected as ocean parameters.
    experiment.def(
        "__init__",
        [](const Typed<ExperimentType>& self, const OptionalInt& seed, const Int& runs,
           const Int& generations, const Int& every, const Typed<StrType>& stopWhen,
           const OptionalInt& transient, const OptionalInt& maxDistance, const Typed<PointsType>& points,
           const Int& firstRun, const Typed<StartType>& start, const Typed<OptionalStrType>& startState,
           const py::kwargs& parameters) {
            Install<PythonExperiment>(self.object, "__init__", [&] {
                return std::make_unique<PythonExperiment>(seed.object, runs.object, generations.object,
                                                          every.object, stopWhen.object, transient.object,
                                                          maxDistance.object, points.object, firstRun.object,
                                                          start.object, startState.object, parameters);
            });
        },
        py::kw_only(), py::arg("seed") = py::none(), py::arg("runs") = experiment::SweepPlan{}.repetitions,
        py::arg("generations") = experiment::Recording{}.generations,
        py::arg("every") = experiment::Recording{}.every,
        py::arg("stop_when") = ModuleWord(experiment::WordOf(experiment::Recording{}.stop)),
        py::arg("transient") = py::none(), py::arg("max_distance") = py::none(),
        py::arg("points") = py::none(), py::arg("first_run") = 0, py::arg("start") = py::none(),
        py::arg("start_state") = py::none(),
        "The runs of sweep(): the same keywords, parameters included, checked here; points is None or "
        "a dict of parameter names and their values at every point.");
    // The state includes the seed, even when it was drawn because None was given. Without it, a
    // worker would draw another seed and compute rows that do not belong to the sweep.
    experiment.def(
        "__getstate__", [](const PythonExperiment& self) { return Typed<ArgumentsType>{self.Arguments()}; },
        "The keyword arguments, for pickle.");
    experiment.def(
        "__setstate__",
        [](const Typed<ExperimentType>& self, const Typed<ArgumentsType>& arguments) {
            Install<PythonExperiment>(self.object, "__setstate__", [&] {
                // Tested before the copy below, so that a state of another type gives this message
                // rather than an error about a missing copy method.
                if (!py::isinstance<py::dict>(arguments.object))
                    throw py::type_error("Experiment.__setstate__ takes the dict of its keyword arguments");
                // The copy is what FromArguments takes apart; the dict that was passed in keeps
                // "seed", "runs" and the rest, and can be used again.
                return FromArguments(py::dict(arguments.object.attr("copy")()));
            });
        },
        "Made again from pickle's keyword arguments.");
    AsOrdinaryMethod(experiment, "__init__");
    AsOrdinaryMethod(experiment, "__setstate__");
}

}  // namespace

// Runs while the module is set up: it registers the class and its methods, then the functions and
// constants that go with it.
void BindExperiment(py::module_& module)
{
    py::class_<PythonExperiment> experiment(
        module, "Experiment",
        "The runs of one run() or sweep() call, numbered and seeded as the runner numbers and "
        "seeds them. Private to the package: it pickles to a Dask worker, which computes its "
        "chunk of the rows.");
    BindConstruction(experiment);
    experiment.def_property_readonly("seed", &PythonExperiment::Seed,
                                     "The first run's seed (drawn once when None was given).");
    experiment.def_property_readonly("run_count", &PythonExperiment::RunCount,
                                     "The runs in all: every point of the sweep times runs.");
    // The cast to a pair of strings checks the shape of the title here and gives Python a tuple of
    // two str.
    experiment.def_property_readonly(
        "title",
        [](const PythonExperiment& self) { return self.Title().cast<std::pair<std::string, std::string>>(); },
        "The runner's plot title: (heading, parameters).");
    // The same dict as __getstate__ gives, for callers that want to build the experiment again by
    // keyword instead of through pickle.
    experiment.def(
        "arguments", [](const PythonExperiment& self) { return Typed<ArgumentsType>{self.Arguments()}; },
        "The keyword arguments that make this experiment again, its seed included.");
    experiment.def_property_readonly("first_run", &PythonExperiment::FirstRun,
                                     "The run the experiment begins at, as --first-run.");
    // The end is exclusive: first_run=10 and end_run=20 compute the ten runs 10 to 19, so a chunk
    // that starts at 20 follows on with no run missing or done twice. No call guard is set, so
    // Rows is entered with the GIL held, as it must be to read its Python arguments; it can be
    // released only further in.
    experiment.def(
        "rows",
        [](const PythonExperiment& self, const OptionalInt& first, const OptionalInt& end,
           const OptionalInt& jobs, const Typed<ProgressType>& progress, bool summary, bool spatial) {
            return Typed<RowsType>{
                self.Rows(first.object, end.object, jobs.object, progress.object, summary, spatial)};
        },
        py::arg("first_run") = py::none(), py::arg("end_run") = py::none(), py::arg("jobs") = py::none(),
        py::arg("progress") = py::none(), py::arg("summary") = false, py::arg("spatial") = false,
        "Runs first_run..end_run-1 (None: from the experiment's first run, to the last) on `jobs` threads "
        "(None: one per usable core), without the GIL: one int64 array per CSV column, in the CSV's order; "
        "with summary=True or spatial=True, a triple of those, the summary's columns (or None) and the "
        "spatial measures' columns (or None). progress(runs_done, runs) is called as runs finish.");
    // The two paths are handed on as the Python objects they came as, so turning them into file
    // names, and treating None as no summary, is left to Write.
    experiment.def(
        "write",
        [](const PythonExperiment& self, const py::object& path, const py::object& summaryPath,
           const OptionalInt& jobs, const Typed<ProgressType>& progress,
           bool resume) { self.Write(path, summaryPath, jobs.object, progress.object, resume); },
        py::arg("path"), py::arg("summary_path") = py::none(), py::arg("jobs") = py::none(),
        py::arg("progress") = py::none(), py::arg("resume") = false,
        "Writes every run's CSV rows to path, and their summary to summary_path, as runs finish, in run "
        "order, holding none of them; the finished runs are kept in progress files beside the files until "
        "both are in place, and resume=True goes on from them.");
    // Makes the exception that BatchChecks raises on Ctrl-C. It belongs in the module's set-up, so
    // that the class exists before a batch can be interrupted.
    AddSweepInterrupted(module);
    module.def("row_columns", &experiment::RowColumns, "The runner's CSV columns, in order.");
    module.def("point_summary_columns", &experiment::PointSummaryColumns,
               "The columns of the runner's --point-summary, in order.");
    module.def(
        "point_summary_of_rows",
        [](const Typed<RowColumnsType>& rows, const Int& runs) {
            // reinterpret_borrow makes no check of its own, so the type has to be tested first. It
            // takes its own reference, and the caller's dict stays the caller's.
            if (!py::isinstance<py::dict>(rows.object))
                throw py::type_error("point_summary_of_rows takes a dict of the rows' columns");
            return Typed<SummaryType>{PointSummaryOfRows(py::reinterpret_borrow<py::dict>(rows.object),
                                                         CountOf(runs.object, "runs", 1))};
        },
        py::arg("rows"), py::arg("runs"),
        "The runner's --point-summary of the rows (a dict of the runner's columns), whose runs repeat each "
        "point `runs` times, as typed columns: the core's own computation.");
    module.def("summary_columns", &experiment::SummaryColumns, "The runner's summary columns, in order.");
    module.def(
        "summarise_rows",
        [](const Typed<ColumnsType>& rows, const Int& transient) {
            // Tested for the same reason as in point_summary_of_rows: the borrow below would take
            // any object for a dict.
            if (!py::isinstance<py::dict>(rows.object))
                throw py::type_error("rows must be a dict of columns");
            return Typed<SummaryType>{SummaryColumns::OfRows(py::reinterpret_borrow<py::dict>(rows.object),
                                                             CountOf(transient.object, "transient", 0))};
        },
        py::arg("rows"), py::arg("transient"),
        "The runner's summary of rows that hold every generation of their runs, each run's rows together, "
        "its time measures after each run's first `transient` generations: the row columns as int64 arrays "
        "in, the summary's columns out, as Experiment.rows gives them.");
    // The core's own words and defaults, for the Python side to read rather
    // than repeat; the stop words as the module spells them.
    std::vector<std::string> stopWords;
    // Spelled by ModuleWord, as the default of stop_when is, so that the default and the words
    // listed here agree in spelling.
    for (const experiment::StopWord& entry : experiment::StopWords)
        stopWords.push_back(ModuleWord(entry.word));
    // The cast makes a list of the vector; as a tuple the constant cannot be altered in place by
    // Python code.
    module.attr("STOP_WHEN_WORDS") = py::tuple(py::cast(stopWords));
    const experiment::Recording recording;
    // Taken from the same members as the defaults of __init__, so the two cannot drift apart.
    // max_distance differs: __init__ has None for it, while the number itself is given here.
    module.attr("DEFAULTS") =
        py::dict(py::arg("runs") = experiment::SweepPlan{}.repetitions,
                 py::arg("generations") = recording.generations, py::arg("every") = recording.every,
                 py::arg("stop_when") = ModuleWord(experiment::WordOf(recording.stop)),
                 py::arg("max_distance") = experiment::DefaultMaxDistance);
    // The default transient is generations // TRANSIENT_DIVISOR.
    module.attr("TRANSIENT_DIVISOR") = experiment::TransientDivisor;
    module.def(
        "parameter_names",
        [] {
            // Follows the order of the core's Parameters table, so a parameter added there shows
            // up here with no change to this binding.
            std::vector<std::string> names;
            for (const ParameterInfo& parameter : Parameters) names.push_back(ParameterName(parameter));
            return names;
        },
        "The five parameters' keyword names, in the runner's order.");
    // The plots' colours live with the runner's plot; Python's plots read them here.
    std::vector<std::string> plotColors;
    // These colours are given as text, unlike those of palette(), which are (red, green, blue)
    // tuples; code that uses both has to handle the two forms.
    for (const Rgb& color : experiment::PlotColors) plotColors.push_back(experiment::ColorText(color));
    module.attr("PLOT_COLORS") = py::tuple(py::cast(plotColors));
    module.attr("MAX_LEGEND_POINTS") = experiment::MaxLegendPoints;
    module.attr("MAX_POINTS") = experiment::MaxPoints;
    module.def(
        "read_points_file", &PointsFileColumns, py::arg("path"),
        "A points file read as planet-pelik-sim --points reads it: each named parameter's keyword and its "
        "values, in order. ValueError, with the line and column, for a file the runner refuses.");
    module.def("palette", &Palette, "The RGB colour of water, fish and sharks, as the window paints them.");
}

}  // namespace pelik::python
