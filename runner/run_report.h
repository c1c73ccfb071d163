#pragma once

// What the single run and the batch share: the one-line messages on
// standard error, the progress rule, the point summary, and finishing the
// outputs.

#include "experiment/point_curves.h"
#include "experiment/point_summary.h"
#include "outputs/console.h"
#include "runner/run_options.h"
#include "runner/run_outputs.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::runner {

// Writes "planet-pelik-sim: problem" as one line and returns the status.
int Complain(const outputs::Console& console, const std::string& problem, int status);

// A failure thrown by the run, in words: "out of memory" rather than
// "std::bad_alloc".
std::string Describe(const std::exception& failure);

// Rows already scrolling on the terminal show the progress by themselves.
bool ShowsProgress(const RunOptions& options, const outputs::Console& console);

// Finishes every output and puts the files in place; on a failure, says
// which output and why, followed by `incomplete`, and leaves every file as
// it was.
int FinishOutputs(RunOutputs& outputs, const outputs::Console& console, std::string_view incomplete);

// Writes the point summary's header and gathers the runs, writing each
// point's row once it is whole; nothing when no point summary was asked for.
std::optional<experiment::PointGatherer> PointsFor(outputs::OutputTarget* pointSummary,
                                                   std::int32_t repetitions);

// Writes the point curves' header and gathers the runs, writing each point's
// rows once it is whole; nothing when no point curves were asked for.
std::optional<experiment::CurveGatherer> CurvesFor(outputs::OutputTarget* pointCurves,
                                                   std::int32_t repetitions, std::int64_t endGeneration);

// "stopped by SIGINT", for the message of a run that a signal stopped.
std::string StoppedBy(const outputs::Console& console);

}  // namespace pelik::runner
