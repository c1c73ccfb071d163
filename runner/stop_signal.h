#pragma once

// The signals that ask a run to stop: an interrupt or a quit from the
// terminal, a batch system's time or CPU limit, a closed terminal, a timer,
// a signal of the user's own. They set a flag that the run reads between
// rows, so that it can end with whole rows and say how far it got. A
// repeated signal changes nothing: timeout(1) and batch systems send one to
// the process and another to its group.

#include <atomic>
#include <string>

namespace pelik::runner {

// Installs the handlers for every signal that would otherwise end the
// program, except those that report a fault of the program itself (SIGSEGV,
// SIGABRT and the like), and leaves alone a signal ignored when the program
// started: nohup and background jobs ignore one on purpose. SIGPIPE and
// SIGXFSZ are ignored: a reader that goes away, or a file that reaches its
// size limit, then fails the write, which is reported, instead of killing
// the program with its temporary files in place. The handlers do not
// restart an interrupted wait, so that a blocking open or read returns and
// the run can stop.
void CatchStopSignals();

// The number of the first stop signal caught, 0 until then.
const std::atomic<int>& CaughtStopSignal();

// "SIGINT", "SIGRTMIN+2" for the signals above; "signal N" otherwise.
std::string SignalName(int signal);

// The exit status of a program ended by the signal, as a shell reports it.
constexpr int ExitStatusForSignal(int signal) { return 128 + signal; }

}  // namespace pelik::runner
