#pragma once

// Where one output of a run goes: standard output, or a file opened before
// the run starts, so that a path that cannot be written is reported at once
// instead of after a long run.

#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pelik::runner {

class OutputTarget {
public:
    // Standard output for "-"; otherwise the file, created or emptied.
    OutputTarget(std::string_view path, std::ostream& standardOutput);
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    std::ostream& Stream() { return *stream_; }

    // "standard output" or the quoted path, for messages.
    std::string Name() const;

    // Why the file could not be opened, as one line.
    std::string OpenProblem() const;

    // Flushes, and closes a file: buffered bytes can fail only here, so a
    // write is known to have succeeded only when this returns true.
    bool Close();

private:
    std::string path_;
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
    int openErrno_ = 0;
};

}  // namespace pelik::runner
