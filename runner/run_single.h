#pragma once

// One ocean with all its outputs: the rows, the summary, the dump, the
// picture, the saved state and the plot. Returns the exit status, having
// said on standard error what went wrong or how far a stopped run got.

#include "outputs/console.h"
#include "runner/run_command.h"
#include "runner/run_outputs.h"

namespace pelik::runner {

int RunSingle(Command& command, RunOutputs& outputs, const outputs::Console& console);

}  // namespace pelik::runner
