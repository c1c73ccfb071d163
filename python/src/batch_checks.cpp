/*
 * Turns a Python error between runs into a stored exception and a false return, so that nothing is
 * thrown through the batch. RaiseFailure, called afterwards with the GIL held, rethrows it or
 * builds a SweepInterrupted in its place. That class sits in a global, so AddSweepInterrupted must
 * have run first.
 */
#include "python/src/batch_checks.h"

#include "python/src/without_gil.h"

#include <cxxabi.h>

namespace pelik::python {
namespace {

PyObject* sweepInterrupted = nullptr;

}  // namespace

bool BatchChecks::AfterRun(std::int32_t done)
{
    // An exiting interpreter stops the batch instead.
    if (InterpreterExiting()) return false;
    const py::gil_scoped_acquire gil;
    // The forced-unwind handler must stay ahead of catch (...), which would otherwise swallow the
    // unwinding and make glibc abort the process.
    try {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        // progress_ is a handle that owns no reference, so the caller keeps the callback alive for
        // the whole batch.
        if (!progress_.is_none()) progress_(done, runs_);
    } catch (abi::__forced_unwind&) {
        throw;  // Python ending this thread: it may not be stopped here
    } catch (py::error_already_set& error) {
        interrupted_ = error.matches(PyExc_KeyboardInterrupt);
        failure_ = std::current_exception();
        return false;
    } catch (...) {
        failure_ = std::current_exception();
        return false;
    }
    return true;
}

void BatchChecks::RaiseFailure(py::object rows, std::int32_t runsDone, const char* message)
{
    if (!failure_) return;
    if (!interrupted_) std::rethrow_exception(failure_);
    // The KeyboardInterrupt caught is dropped for one that says what finished.
    failure_ = nullptr;
    py::object interrupted = py::reinterpret_borrow<py::object>(sweepInterrupted)(message);
    interrupted.attr("rows") = std::move(rows);
    interrupted.attr("runs_done") = runsDone;
    interrupted.attr("frame") = py::none();
    // error_already_set takes over the error that is pending in Python, so it has to be set first.
    PyErr_SetObject(sweepInterrupted, interrupted.ptr());
    throw py::error_already_set();
}

void AddSweepInterrupted(py::module_& module)
{
    sweepInterrupted = PyErr_NewExceptionWithDoc(
        "planet_pelik._core.SweepInterrupted",
        "Ctrl-C during a sweep: a KeyboardInterrupt that keeps what finished. runs_done counts the runs "
        "finished in run order; frame holds their rows without a path, None with one (the same call "
        "with resume=True goes on from the progress files).",
        PyExc_KeyboardInterrupt, nullptr);
    module.attr("SweepInterrupted") = py::reinterpret_borrow<py::object>(sweepInterrupted);
}

}  // namespace pelik::python
