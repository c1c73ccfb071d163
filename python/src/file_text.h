#pragma once

// Files the module reads, with the OSError Python would raise
// (FileNotFoundError, IsADirectoryError, ...) when one cannot be read.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pelik::python {

namespace py = pybind11;

// A path as open() takes one: a str, bytes or os.PathLike; TypeError otherwise.
std::filesystem::path PathOf(py::handle path);

// Whether the value names a path rather than holding data: a str, bytes or os.PathLike.
bool IsPath(py::handle value);

// errno, as set by the call that just failed, as the OSError subclass for it.
[[noreturn]] void ThrowErrno(const std::filesystem::path& path);

// The file's text, at most `most` bytes and one more, so that a larger
// file is seen to be one without being read whole. Read as the runner
// reads its files, by descriptor and without the GIL: Ctrl-C ends the wait
// for a FIFO or a silent pipe with KeyboardInterrupt.
std::string ReadFileText(const std::filesystem::path& path, std::size_t most);
// The same where what a file may hold depends on how it begins (see
// experiment::ReadWholeFile).
std::string ReadFileText(const std::filesystem::path& path, std::size_t most,
                         const std::function<std::size_t(std::string_view start)>& larger);

// What the core's readers ask before every wait: whether Ctrl-C came (its
// KeyboardInterrupt is then pending), or the interpreter is exiting. Called
// without the GIL.
bool InterruptedWithoutGil();

}  // namespace pelik::python
