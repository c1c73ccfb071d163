#pragma once

// What --load-state names: a whole saved state, to go on from exactly, or
// the cells of an ocean drawn by hand, to start every run from.

#include "experiment/ocean_file.h"
#include "runner/run_options.h"

namespace pelik::runner {

// Nothing when the options name no file. A saved state starts one run and
// brings its own parameters and seed, so options that set them are refused.
experiment::LoadedOcean LoadStateOption(const RunOptions& options);

}  // namespace pelik::runner
