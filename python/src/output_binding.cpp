/*
 * Gives Python a function that creates a temporary file in the folder of a planned output. The
 * outputs library makes the file; the code here splits the path and turns a failure into OSError.
 */
#include "python/src/output_binding.h"

#include "outputs/leftover_files.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

namespace pelik::python {
namespace {

namespace py = pybind11;

std::pair<int, std::string> TemporaryFileBeside(const std::filesystem::path& output)
{
    // A bare name such as rows.csv has no parent path and would give an empty folder, so the
    // current directory is named instead.
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    outputs::TemporaryFile temporary = outputs::MakeTemporaryFile(folder, output.filename().string());
    // errno still holds the reason for the failure, so no call that could change it may come
    // before this test.
    if (temporary.descriptor < 0) {
        // OSError with errno's class (PermissionError, FileNotFoundError, ...).
        errno = errno != 0 ? errno : EIO;
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, temporary.path.c_str());
        throw py::error_already_set();
    }
    // The descriptor reaches Python as a plain int, which closes nothing when dropped, so closing
    // it falls to the caller.
    return {temporary.descriptor, std::move(temporary.path)};
}

}  // namespace

void BindOutputs(py::module_& module)
{
    module.def("temporary_file_beside", &TemporaryFileBeside, py::arg("output"),
               "A new private file beside `output` under the runner's temporary name for it, once the "
               "leftovers of dead processes there are cleared: (descriptor, path). The caller writes it, "
               "renames it into place or unlinks it.");
}

}  // namespace pelik::python
