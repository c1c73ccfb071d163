#pragma once

// The two things a command line can run, once its outputs are open and its
// start is known: one ocean with all its outputs, or a batch of oceans.
// Each returns the exit status, having said on standard error what went
// wrong or how far a stopped run got.

#include "runner/console.h"
#include "runner/experiment.h"
#include "runner/output_set.h"
#include "runner/run_options.h"

#include <memory>
#include <span>
#include <string_view>

namespace pelik::runner {

struct Job {
    const RunOptions& options;
    Experiment experiment;
    // A whole saved world to go on from, in place of run 0's fresh start.
    std::unique_ptr<OceanWorld> savedWorld;
    // The command line as given, for the command that continues a batch.
    std::span<const std::string_view> args;
};

int RunSingle(Job& job, OutputSet& outputs, const Console& console);

int RunMany(Job& job, OutputSet& outputs, const Console& console);

}  // namespace pelik::runner
