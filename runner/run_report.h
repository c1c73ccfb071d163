#pragma once

// What the single run and the batch share: the one-line messages on
// standard error, the progress rule, the plot's title, and finishing the
// outputs.

#include "runner/console.h"
#include "runner/output_set.h"
#include "runner/population_plot.h"
#include "runner/run_options.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pelik::runner {

// Writes "planet-pelik-sim: problem" as one line and returns the status.
int Complain(const Console& console, const std::string& problem, int status);

// A failure thrown by the run, in words: "out of memory" rather than
// "std::bad_alloc".
std::string Describe(const std::exception& failure);

// Rows already scrolling on the terminal show the progress by themselves.
bool ShowsProgress(const RunOptions& options, const Console& console);

// The plot's title: the runs, the first seed and each parameter's values.
PlotTitle TitleOf(const RunOptions& options, const SweepPlan& plan);

// Finishes every output and puts the files in place; on a failure, says
// which output and why, followed by `incomplete`, and leaves every file as
// it was.
int FinishOutputs(OutputSet& outputs, const Console& console, std::string_view incomplete);

// "stopped by SIGINT", for the message of a run that a signal stopped.
std::string StoppedBy(const Console& console);

}  // namespace pelik::runner
