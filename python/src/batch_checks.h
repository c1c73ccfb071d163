#pragma once

// What a batch run from Python does between runs, on the calling thread:
// lets Ctrl-C in, and calls the progress callback. A failure there stops
// the batch and is kept, to be raised once the batch is over; Ctrl-C is
// raised as SweepInterrupted, which derives from KeyboardInterrupt and
// carries what finished.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <exception>

namespace pelik::python {

namespace py = pybind11;

class BatchChecks {
public:
    // progress(done, runs) is told the runs done of `runs`.
    BatchChecks(py::handle progress, std::int32_t runs) : progress_(progress), runs_(runs) {}

    // After a run, without the GIL; false stops the batch.
    bool AfterRun(std::int32_t done);

    bool Interrupted() const { return interrupted_; }
    // Raises what stopped the batch, if anything did: SweepInterrupted with
    // `rows` (None or the finished rows) and runs_done for Ctrl-C.
    void RaiseFailure(py::object rows, std::int32_t runsDone, const char* message);

private:
    py::handle progress_;
    std::int32_t runs_;
    std::exception_ptr failure_;
    bool interrupted_ = false;
};

// The exception class, made once in the module.
void AddSweepInterrupted(py::module_& module);

}  // namespace pelik::python
