#pragma once

// Points given from Python, as sweep(points=...) hands them over: a dict of
// columns, each a parameter's name and its value at every point; and the
// point summary of a sweep's rows, computed by the core as the runner
// computes --point-summary.

#include "experiment/experiment_settings.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

namespace pelik::python {

namespace py = pybind11;

// The points, checked: known parameter names, each column as long as the
// others, 32-bit integers, at least one point and at most MaxPoints, and no
// parameter given both here and by its keyword (nor a list beside them).
std::shared_ptr<const experiment::PointList> PointsOf(py::handle points,
                                                      const experiment::ExperimentSettings& settings);

// The dict of columns that makes the points again.
py::dict PointColumns(const experiment::PointList& list);

// The --point-summary CSV of the rows (the runner's columns, as sweep()
// returns them), whose runs are `runs` repetitions of each point. A run's
// fill counts that are NaN mark a run from a drawn ocean.
// The runner's --point-summary of the rows (a dict of the runner's row
// columns), whose runs repeat each point `runs` times, as typed columns:
// the core's own computation and its own column kinds.
py::dict PointSummaryOfRows(const py::dict& rows, std::int32_t runs);

// The runner's --point-curves of the rows, as typed columns: each point's
// runs, generation by generation, the statistics the plots draw.
py::dict PointCurvesOfRows(const py::dict& rows, std::int32_t runs);

// A points file read as the runner reads --points, its verdict included:
// the columns it names, each parameter's keyword and its values.
py::dict PointsFileColumns(py::handle path);

}  // namespace pelik::python
