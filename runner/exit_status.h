#pragma once

// The runner's exit statuses; a run stopped by a signal exits with
// ExitStatusForSignal (stop_signal.h).

namespace pelik::runner {

inline constexpr int ExitDone = 0;
// The run failed part way: an output could not be written, a thread could
// not be started, memory ran out. No file was replaced.
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitBadInput = 2;

}  // namespace pelik::runner
