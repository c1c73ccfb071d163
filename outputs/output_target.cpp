#include "outputs/output_target.h"

#include "text/quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace pelik::outputs {
namespace {

dev_t NullDeviceNumber()
{
    static const dev_t number = [] {
        struct stat status {};
        return ::stat("/dev/null", &status) == 0 ? status.st_rdev : dev_t{0};
    }();
    return number;
}

// umask can only be read by setting it; the outputs are opened before any
// thread starts, so nothing can create a file in between.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

OutputTarget::Identity IdentityFrom(const struct stat& status)
{
    const bool isNull = S_ISCHR(status.st_mode) && status.st_rdev == NullDeviceNumber();
    return {status.st_dev, status.st_ino, isNull};
}

std::optional<OutputTarget::Identity> IdentityOf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return IdentityFrom(status);
}

// Room for the temporary name's suffix within the usual 255-byte limit.
constexpr std::size_t TemporaryStemLength = 200;

}  // namespace

OutputTarget::OutputTarget(std::string_view what, std::string_view path, const Console& console)
    : what_(what), path_(path), console_(console)
{
    Inspect();
}

OutputTarget::~OutputTarget() { Discard(); }

void OutputTarget::Inspect()
{
    if (path_ == StandardOutputPath) {
        kind_ = Kind::StandardOutput;
        if (console_.outClosed) openProblem_ = "it was closed when the program started";
        if (console_.outDescriptor >= 0 && !console_.outClosed)
            identity_ = IdentityOf(console_.outDescriptor);
        return;
    }
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (exists) identity_ = IdentityFrom(status);
    if (exists && S_ISDIR(status.st_mode)) openProblem_ = std::strerror(EISDIR);
    if (exists && !S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) kind_ = Kind::Stream;
    if (kind_ != Kind::File) return;
    place_ = path_;
    if (exists) {
        // A link is followed, so that the file it points to is replaced and
        // the link kept.
        replacedMode_ = status.st_mode & 07777;
        std::error_code ignored;
        if (auto real = std::filesystem::canonical(place_, ignored); !ignored) place_ = real;
    }
    if (!place_.has_filename()) openProblem_ = std::strerror(path_.empty() ? ENOENT : EISDIR);
}

std::string OutputTarget::Name() const
{
    return kind_ == Kind::StandardOutput ? "standard output" : Quoted(path_);
}

bool OutputTarget::SameFileAs(const OutputTarget& other) const
{
    if (kind_ == Kind::StandardOutput && other.kind_ == Kind::StandardOutput) return true;
    if (identity_ && other.identity_) return *identity_ == *other.identity_ && !identity_->isNullDevice;
    if (identity_ || other.identity_ || kind_ != Kind::File || other.kind_ != Kind::File) return false;
    // Two new files: the same one when their paths lead to the same place.
    std::error_code ignored;
    return std::filesystem::weakly_canonical(place_, ignored) ==
           std::filesystem::weakly_canonical(other.place_, ignored);
}

bool OutputTarget::Open()
{
    if (!openProblem_.empty()) return false;
    switch (kind_) {
        case Kind::StandardOutput: return true;
        case Kind::Stream: return OpenStream();
        case Kind::File: return OpenTemporary();
    }
    return false;
}

std::string OutputTarget::OpenProblem() const
{
    std::string problem = "cannot open " + Name() + " for writing";
    if (!openProblem_.empty()) problem += ": " + openProblem_;
    return problem;
}

bool OutputTarget::OpenTemporary()
{
    // Replacing a file the user may not write would defeat its protection.
    if (replacedMode_ && ::access(path_.c_str(), W_OK) != 0) {
        openProblem_ = std::strerror(errno);
        return false;
    }
    const std::filesystem::path folder = place_.has_parent_path() ? place_.parent_path() : ".";
    std::string pattern =
        (folder / (place_.filename().string().substr(0, TemporaryStemLength) + ".tmp-XXXXXX")).string();
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        openProblem_ = std::strerror(errno);
        return false;
    }
    temporary_ = pattern;
    // mkstemp makes the file private; give it the mode the output would have
    // had. File systems without modes refuse this, which costs no data.
    (void)::fchmod(descriptor_, replacedMode_.value_or(NewFileMode()));
    stream_.emplace(descriptor_);
    return true;
}

bool OutputTarget::OpenStream()
{
    for (;;) {
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor_ >= 0) break;
        // Waiting for a FIFO's reader ends when a stop signal arrives.
        if (errno != EINTR || console_.StopSignal() != 0) {
            openProblem_ = std::strerror(errno);
            return false;
        }
    }
    stream_.emplace(descriptor_);
    return true;
}

std::ostream& OutputTarget::Stream() { return kind_ == Kind::StandardOutput ? console_.out : *stream_; }

bool OutputTarget::Finish()
{
    std::ostream& stream = Stream();
    if (!stream.flush()) {
        writeReason_ = WriteFailureReason(stream);
        return false;
    }
    return kind_ == Kind::StandardOutput || CloseDescriptor();
}

// Network and some local file systems report a failed write only when the
// data is forced to disk or the file is closed.
bool OutputTarget::CloseDescriptor()
{
    stream_.reset();
    const bool synced = kind_ != Kind::File || ::fsync(descriptor_) == 0;
    const int syncError = errno;
    const bool closed = ::close(descriptor_) == 0 || errno == EINTR;
    const int closeError = errno;
    descriptor_ = -1;
    if (synced && closed) return true;
    writeReason_ = std::strerror(synced ? closeError : syncError);
    return false;
}

bool OutputTarget::Commit()
{
    if (kind_ != Kind::File) return true;
    if (std::rename(temporary_.c_str(), place_.c_str()) != 0) {
        writeReason_ = std::strerror(errno);
        return false;
    }
    committed_ = true;
    return true;
}

std::string OutputTarget::WriteProblem() const
{
    std::string problem = "could not write the " + what_ + " to " + Name();
    if (!writeReason_.empty()) problem += ": " + writeReason_;
    return problem;
}

void OutputTarget::Discard()
{
    // The stream goes first: it may still flush into its descriptor.
    stream_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
}

}  // namespace pelik::outputs
