#pragma once

// What --load-state names: a whole saved state, to go on from exactly, or
// the cells of an ocean drawn by hand, to start every run from.

#include "experiment/ocean_file.h"
#include "runner/run_options.h"

#include <functional>

namespace pelik::runner {

// Nothing when the options name no file. A saved state starts one run and
// brings its own parameters and seed, so options that set them are refused.
// Waiting for a pipe or a FIFO ends once `stopped` says so, after a signal
// interrupted the wait, with a problem that the caller reports as the stop.
experiment::LoadedOcean LoadStateOption(const RunOptions& options, const std::function<bool()>& stopped = {});

}  // namespace pelik::runner
