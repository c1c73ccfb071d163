#pragma once

// What --points names: the points of the batch, one per line of a CSV.

#include "runner/run_options.h"

#include <functional>
#include <string>

namespace pelik::runner {

// Reads the file --points names into options.points, and makes the checks
// that count the runs; nothing when the options name no file. Returns the
// problem, or "". A parameter the file names cannot be set by its option
// too. Waiting for a pipe or a FIFO ends once `stopped` says so.
std::string ReadPointsOption(RunOptions& options, const std::function<bool()>& stopped = {});

}  // namespace pelik::runner
