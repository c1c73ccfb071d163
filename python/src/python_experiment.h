#pragma once

// What one call of run() or sweep() asks for, as the runner's own options,
// plan and recording: the same runs, numbered and seeded the same way, as
// planet-pelik-sim with the same options. Plain data that pickles, so that
// a Dask worker computes its chunk of runs from the same experiment.

#include "experiment/experiment.h"
#include "experiment/experiment_settings.h"
#include "python/src/start_ocean.h"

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
    // value at every point, in order. The runs begin at firstRun, numbered
    // and seeded as in the whole batch, as --first-run; a saved state as
    // start brings its seed and parameters and is one run, as with
    // --load-state.
    // transient and maxDistance: None for the defaults. start, or startState
    // (a saved state's text, as a pickled experiment carries it), is what
    // the runs start from (start_ocean.h).
    PythonExperiment(py::handle seed, py::handle runs, py::handle generations, py::handle every,
                     py::handle stopWhen, py::handle transient, py::handle maxDistance, py::handle points,
                     py::handle firstRun, py::handle start, py::handle startState,
                     const py::kwargs& parameters);

    std::uint32_t Seed() const { return seed_; }
    std::int32_t RunCount() const { return static_cast<std::int32_t>(experiment_.plan.RunCount()); }
    std::int32_t FirstRun() const { return firstRun_; }
    // The keyword arguments that make this experiment again, seed included.
    py::dict Arguments() const;
    // The runner's plot title: (heading, parameters).
    py::tuple Title() const;

    // Runs first..end-1 (first None: the first run) on `jobs` threads (None:
    // one per usable core), without the GIL: a dict of int64 arrays, one per
    // CSV column, in the CSV's order; with `summary` or `spatial`, a triple
    // of it, the summary's columns (summary_columns.h) or None, and the
    // spatial measures' columns (spatial_columns.h) or None.
    // progress(runs_done, runs) is called as runs finish, in order.
    py::object Rows(py::handle first, py::handle end, py::handle jobs, py::handle progress, bool summary,
                    bool spatial) const;

    // Writes every run's rows to `path` (and their summary to summaryPath
    // unless None) as runs finish, keeping finished runs in progress files
    // that resume goes on from; see sweep_writer.h.
    void Write(py::handle path, py::handle summaryPath, py::handle jobs, py::handle progress,
               bool resume) const;

private:
    void CheckSavedStart(py::handle seed) const;
    // The one run of a saved state, going on from it, as the experiment records it.
    experiment::RecordedRun ContinuedRun(const experiment::Experiment& experiment) const;
    // The experiment measuring what the call asks for.
    experiment::Experiment Measuring(bool summary, bool spatial) const;

    experiment::ExperimentSettings options_;
    std::string stopWhen_;
    std::uint32_t seed_ = 0;
    std::int32_t firstRun_ = 0;
    StartOcean start_;
    experiment::Experiment experiment_;
};

}  // namespace pelik::python
