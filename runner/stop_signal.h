#pragma once

// The signals that ask a run to stop: an interrupt from the terminal, a
// batch system's time limit, a closed terminal. They set a flag that the run
// reads between rows, so that it can end with whole rows and say how far it
// got. A repeated signal changes nothing: timeout(1) and batch systems send
// one to the process and another to its group.

#include <atomic>
#include <string>

namespace pelik::runner {

// Installs the handlers, and ignores SIGPIPE: a reader that goes away then
// fails the write, which is reported, instead of killing the program with
// its temporary files in place.
void CatchStopSignals();

// The number of the first stop signal caught, 0 until then.
const std::atomic<int>& CaughtStopSignal();

// "SIGINT" for the signals above; the number otherwise.
std::string SignalName(int signal);

// The exit status of a program ended by the signal, as a shell reports it.
constexpr int ExitStatusForSignal(int signal) { return 128 + signal; }

}  // namespace pelik::runner
