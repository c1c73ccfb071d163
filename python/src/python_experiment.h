#pragma once

// What one call of run() or sweep() asks for, as the runner's own options,
// plan and recording: the same runs, numbered and seeded the same way, as
// planet-pelik-sim with the same options. Plain data that pickles, so that
// a Dask worker computes its chunk of runs from the same experiment.

#include "experiment/experiment.h"
#include "experiment/experiment_settings.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace pelik::python {

namespace py = pybind11;

class PythonExperiment {
public:
    // seed None draws a fresh one here, once, so that every chunk uses it.
    // points: None, or a dict of columns, each a parameter's name and its
    // value at every point, in order.
    PythonExperiment(py::handle seed, py::handle runs, py::handle generations, py::handle every,
                     py::handle stopWhen, py::handle points, const py::kwargs& parameters);

    std::uint32_t Seed() const { return seed_; }
    std::int32_t RunCount() const { return static_cast<std::int32_t>(experiment_.plan.RunCount()); }
    // The keyword arguments that make this experiment again, seed included.
    py::dict Arguments() const;
    // The runner's plot title: (heading, parameters).
    py::tuple Title() const;

    // Runs first..end-1 on `jobs` threads (None: one per usable core), without
    // the GIL: a dict of int64 arrays, one per CSV column, in the CSV's order.
    // progress(runs_done, runs) is called as runs finish, in order.
    py::dict Rows(py::handle first, py::handle end, py::handle jobs, py::handle progress) const;

    // Writes every run's rows to `path` (and their summary to summaryPath
    // unless None) as runs finish, keeping finished runs in progress files
    // that resume goes on from; see sweep_writer.h.
    void Write(py::handle path, py::handle summaryPath, py::handle jobs, py::handle progress,
               bool resume) const;

private:
    experiment::ExperimentSettings options_;
    std::string stopWhen_;
    std::uint32_t seed_ = 0;
    experiment::Experiment experiment_;
};

}  // namespace pelik::python
