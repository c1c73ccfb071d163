/*
 * Picks one stream at construction and sends all later work through stream_, which stays null when
 * the file did not open. IsOpen must therefore be checked before Stream, which dereferences it.
 */
#include "runner/output_target.h"

#include "runner/run_options.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace pelik::runner {

OutputTarget::OutputTarget(std::string_view path, std::ostream& standardOutput) : path_(path)
{
    if (path == StandardOutputPath) {
        stream_ = &standardOutput;
        return;
    }
    // Cleared so that a value left over from an earlier call is not reported as the reason.
    errno = 0;
    file_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
    if (file_.is_open()) {
        stream_ = &file_;
    } else {
        openErrno_ = errno;
    }
}

std::string OutputTarget::Name() const
{
    return path_ == StandardOutputPath ? "standard output" : "'" + path_ + "'";
}

std::string OutputTarget::OpenProblem() const
{
    std::string problem = "cannot open " + Name() + " for writing";
    if (openErrno_ != 0) problem += std::string(": ") + std::strerror(openErrno_);
    return problem;
}

bool OutputTarget::Close()
{
    if (stream_ == nullptr) return false;
    stream_->flush();
    if (stream_ == &file_) file_.close();
    // Failure bits persist, so this also reports writes that failed earlier.
    return !stream_->fail();
}

}  // namespace pelik::runner
