#include "python/src/experiment_binding.h"

#include "experiment/csv_rows.h"
#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"
#include "python/src/python_arguments.h"
#include "python/src/python_experiment.h"
#include "sim/ocean_palette.h"

#include <pybind11/stl.h>

namespace pelik::python {
namespace {

constexpr const char* ArgumentNames[] = {"seed", "runs", "generations", "every", "stop_when"};

// Rebuilt on a Dask worker from the arguments it was made with.
std::unique_ptr<PythonExperiment> FromArguments(const py::dict& arguments)
{
    py::dict parameters(arguments);
    py::object given[std::size(ArgumentNames)];
    for (std::size_t k = 0; k < std::size(ArgumentNames); ++k)
        given[k] = parameters.attr("pop")(ArgumentNames[k]);
    return std::make_unique<PythonExperiment>(given[0], given[1], given[2], given[3], given[4],
                                              py::kwargs(std::move(parameters)));
}

py::dict Palette()
{
    py::dict colors;
    for (const auto& [name, color] :
         {std::pair{"water", WaterColor}, {"fish", FishColor}, {"sharks", SharkColor}})
        colors[name] = py::make_tuple(color.red, color.green, color.blue);
    return colors;
}

}  // namespace

void BindExperiment(py::module_& module)
{
    py::class_<PythonExperiment> experiment(
        module, "Experiment",
        "The runs of one run() or sweep() call, numbered and seeded as the "
        "runner numbers and seeds them.");
    experiment.def(py::init<py::handle, py::handle, py::handle, py::handle, py::handle, const py::kwargs&>(),
                   py::kw_only(), py::arg("seed") = py::none(),
                   py::arg("runs") = experiment::SweepPlan{}.repetitions,
                   py::arg("generations") = experiment::Recording{}.generations,
                   py::arg("every") = experiment::Recording{}.every,
                   py::arg("stop_when") = std::string(experiment::WordOf(experiment::Recording{}.stop)));
    experiment.def_property_readonly("seed", &PythonExperiment::Seed);
    experiment.def_property_readonly("run_count", &PythonExperiment::RunCount);
    experiment.def_property_readonly("title", &PythonExperiment::Title);
    experiment.def("arguments", &PythonExperiment::Arguments);
    experiment.def("rows", &PythonExperiment::Rows, py::arg("first_run") = 0, py::arg("end_run") = py::none(),
                   py::arg("jobs") = py::none(), py::arg("progress") = py::none());
    experiment.def(py::pickle([](const PythonExperiment& self) { return self.Arguments(); }, &FromArguments));
    module.def("row_columns", &experiment::RowColumns, "The runner's CSV columns, in order.");
    // The core's own words and defaults, for the Python side to read rather
    // than repeat.
    std::vector<std::string> stopWords;
    for (const experiment::StopWord& entry : experiment::StopWords) stopWords.emplace_back(entry.word);
    module.attr("STOP_WHEN_WORDS") = py::tuple(py::cast(stopWords));
    const experiment::Recording recording;
    module.attr("DEFAULTS") =
        py::dict(py::arg("runs") = experiment::SweepPlan{}.repetitions,
                 py::arg("generations") = recording.generations, py::arg("every") = recording.every,
                 py::arg("stop_when") = std::string(experiment::WordOf(recording.stop)));
    module.def(
        "parameter_names",
        [] {
            std::vector<std::string> names;
            for (const ParameterInfo& parameter : Parameters) names.push_back(ParameterName(parameter));
            return names;
        },
        "The five parameters' keyword names, in the runner's order.");
    module.def("palette", &Palette, "The RGB colour of water, fish and sharks, as the window paints them.");
}

}  // namespace pelik::python
