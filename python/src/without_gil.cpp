/*
 * Detects an interpreter that is shutting down, and gives a thread its Python state back or parks
 * it for good.
 */
#include "python/src/without_gil.h"

#include <chrono>
#include <thread>

namespace pelik::python {

bool InterpreterExiting()
{
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing() != 0;
#else
    return _Py_IsFinalizing() != 0;
#endif
}

void TakeGilBack(PyThreadState* state)
{
    while (InterpreterExiting()) std::this_thread::sleep_for(std::chrono::hours(1));
    PyEval_RestoreThread(state);
}

}  // namespace pelik::python
