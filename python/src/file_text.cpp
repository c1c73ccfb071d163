/*
 * Turns Python path arguments into C++ paths and reads files with the GIL released, raising
 * failures as Python exceptions. Both ReadFileText overloads end in one read, which is handed
 * InterruptedWithoutGil to ask whether to stop.
 */
#include "python/src/file_text.h"

#include "experiment/whole_file.h"
#include "python/src/without_gil.h"

#include <pybind11/stl/filesystem.h>

#include <cerrno>

namespace pelik::python {

std::filesystem::path PathOf(py::handle path)
{
    return py::module_::import("os").attr("fspath")(path).cast<std::filesystem::path>();
}

bool IsPath(py::handle value)
{
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::isinstance(value, py::module_::import("os").attr("PathLike"));
}

void ThrowErrno(const std::filesystem::path& path)
{
    // With errno at 0 the OSError would carry no failure code, so EIO stands in.
    if (errno == 0) errno = EIO;
    const py::str name(path.string());
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, name.ptr());
    throw py::error_already_set();
}

bool InterruptedWithoutGil()
{
    // Asked before the GIL is taken, since a thread that requests it while the interpreter
    // finalizes may hang or be ended.
    if (InterpreterExiting()) return true;
    const py::gil_scoped_acquire gil;
    // The handler's KeyboardInterrupt stays set, to be raised once the GIL's caller returns.
    return PyErr_CheckSignals() != 0;
}

std::string ReadFileText(const std::filesystem::path& path, std::size_t most)
{
    return ReadFileText(path, most, {});
}

std::string ReadFileText(const std::filesystem::path& path, std::size_t most,
                         const std::function<std::size_t(std::string_view start)>& larger)
{
    experiment::FileText file;
    WithoutGil([&] { file = experiment::ReadWholeFile(path.string(), most, larger, InterruptedWithoutGil); });
    // Comes before the file.error test, so a pending KeyboardInterrupt is raised as itself and not
    // replaced by an OSError.
    if (PyErr_Occurred() != nullptr) throw py::error_already_set();
    if (file.error != 0) {
        errno = file.error;
        ThrowErrno(path);
    }
    return std::move(file.text);
}

}  // namespace pelik::python
