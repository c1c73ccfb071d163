#pragma once

// The process around a run, passed in so that tests can run the program
// without a process: its two text streams and what is known about them, and
// the flag a stop signal sets.

#include <atomic>
#include <iosfwd>

namespace pelik::outputs {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
    // The descriptor behind out, so that a file named as an output and also
    // given as standard output is recognised as one file; -1 when out is
    // not a descriptor.
    int outDescriptor = -1;
    // Standard output was closed when the program started: what goes to it
    // would be lost.
    bool outClosed = false;
    // Holds the number of the signal that asked the run to stop, 0 until
    // then; null when nothing can stop the run.
    const std::atomic<int>* stopSignal = nullptr;

    int StopSignal() const { return stopSignal == nullptr ? 0 : stopSignal->load(std::memory_order_relaxed); }
};

}  // namespace pelik::outputs
