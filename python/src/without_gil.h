#pragma once

// Long work in C++ with the GIL given up, so that other Python threads go on.
//
// Taking the GIL back is the delicate part. Once the interpreter has begun
// to exit (the main thread left, or Ctrl-C ended it), Python ends any
// thread that asks for the GIL with pthread_exit, and the unwinding that
// starts reaches C++ frames: from a destructor, such as pybind11's
// gil_scoped_release, it is std::terminate and the whole process aborts. So
// the GIL is taken back here from ordinary code, and a thread that finds
// the interpreter exiting does not ask for it at all: it waits for the
// process to end, as newer Pythons make such threads do themselves.

#include <pybind11/pybind11.h>

namespace pelik::python {

// Whether the interpreter has begun to exit; then the GIL is not to be asked for.
bool InterpreterExiting();

// Takes the GIL back for the thread that gave it up, or never returns when
// the interpreter is exiting.
void TakeGilBack(PyThreadState* state);

template <typename Work>
void WithoutGil(Work&& work)
{
    PyThreadState* state = PyEval_SaveThread();
    try {
        work();
    } catch (...) {
        TakeGilBack(state);
        throw;
    }
    TakeGilBack(state);
}

}  // namespace pelik::python
