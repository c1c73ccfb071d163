#include "python/src/file_text.h"

#include <pybind11/stl/filesystem.h>

#include <cerrno>
#include <fstream>
#include <system_error>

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
    if (errno == 0) errno = EIO;
    const py::str name(path.string());
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, name.ptr());
    throw py::error_already_set();
}

std::string ReadFileText(const std::filesystem::path& path, std::size_t most)
{
    // A folder opens as a file and reads as nothing.
    std::error_code unused;
    if (std::filesystem::is_directory(path, unused)) {
        errno = EISDIR;
        ThrowErrno(path);
    }
    // errno is read only just after the call that failed: a value left by an
    // earlier failure must not stand for this one.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) ThrowErrno(path);
    std::string text(most + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) ThrowErrno(path);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace pelik::python
