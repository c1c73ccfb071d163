#pragma once

// The whole command-line program behind main(), with its console passed in
// so that tests can run it without a process.

#include "runner/console.h"

#include <span>
#include <string_view>

namespace pelik::runner {

inline constexpr int ExitDone = 0;
// The run failed part way: an output could not be written, a thread could
// not be started, memory ran out. No file was replaced.
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitBadInput = 2;

// Runs the command line (the arguments after the program name) and returns
// the exit status.
int RunMain(std::span<const std::string_view> args, const Console& console);

}  // namespace pelik::runner
