#pragma once

// The whole command-line program behind main(), with its console passed in
// so that tests can run it without a process.

#include "outputs/console.h"
#include "runner/exit_status.h"

#include <span>
#include <string_view>

namespace pelik::runner {

// Runs the command line (the arguments after the program name) and returns
// the exit status.
int RunMain(std::span<const std::string_view> args, const outputs::Console& console);

}  // namespace pelik::runner
