#pragma once

// The two things a command line can run, once its outputs are open: one
// ocean with all its outputs, or a batch of oceans. Each returns the exit
// status, having said on standard error what went wrong or how far a
// stopped run got.

#include "runner/console.h"
#include "runner/output_set.h"
#include "runner/run_options.h"

#include <cstdint>

namespace pelik::runner {

int RunSingle(const RunOptions& options, std::uint32_t seed, OutputSet& outputs, const Console& console);

int RunMany(const RunOptions& options, std::uint32_t seed, OutputSet& outputs, const Console& console);

}  // namespace pelik::runner
