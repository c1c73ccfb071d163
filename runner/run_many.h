#pragma once

// A batch of oceans, spread over threads: the rows of every run, the
// summary and the plot. Returns the exit status, having said on standard
// error what went wrong, or how far a stopped batch got and the command
// that continues it.

#include "outputs/console.h"
#include "runner/run_command.h"
#include "runner/run_outputs.h"

namespace pelik::runner {

int RunMany(Command& command, RunOutputs& outputs, const outputs::Console& console);

}  // namespace pelik::runner
