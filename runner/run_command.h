#pragma once

// One command line, ready to run once its outputs are open and the ocean it
// starts from is known: its options, the experiment they make, and the
// command line as given.

#include "experiment/experiment.h"
#include "runner/run_options.h"

#include <memory>
#include <span>
#include <string_view>

namespace pelik::runner {

struct Command {
    const RunOptions& options;
    experiment::Experiment experiment;
    // A whole saved world to go on from, in place of run 0's fresh start.
    std::unique_ptr<OceanWorld> savedWorld;
    // The command line as given, for the command that continues a batch.
    std::span<const std::string_view> args;
};

}  // namespace pelik::runner
