#include "outputs/output_target.h"

#include "outputs/leftover_files.h"
#include "text/quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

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

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A link another user left in a sticky, world-writable folder (/tmp) can
// point at any file of whoever runs the program. The kernel's
// protected_symlinks refuses to follow those; so does this, where that
// setting is off.
bool IsPlantedLink(const struct stat& link, const std::filesystem::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return false;
    const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != status.st_uid;
}

constexpr const char* PlantedLinkProblem =
    "it is a symbolic link another user made in a shared sticky folder, which is not followed";

// Where a path leads once the links of its last name are followed, as open
// would follow them: the real folder and the name a new file would get
// there. So "x", "./x", "../here/x" and a link to x come to one place,
// whether x exists yet or not, and a dangling link leads to the file it
// names.
struct Place {
    std::filesystem::path path;  // empty when it cannot be reached
    std::string problem;
};

Place Resolve(std::filesystem::path path)
{
    constexpr int MaxLinks = 40;  // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        if (links == MaxLinks) return {{}, std::strerror(ELOOP)};
        const std::filesystem::path folder = FolderOf(path);
        if (IsPlantedLink(status, folder)) return {{}, PlantedLinkProblem};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return {{}, std::strerror(error.value())};
        path = target.is_absolute() ? target : folder / target;
    }
    char* real = ::realpath(FolderOf(path).c_str(), nullptr);
    if (real == nullptr) return {{}, std::strerror(errno)};
    Place place{std::filesystem::path(real) / path.filename(), {}};
    std::free(real);
    return place;
}

RenameFunction renameIntoPlace = [](const char* from, const char* to) { return std::rename(from, to); };

}  // namespace

RenameFunction ReplaceRenameForTesting(RenameFunction rename)
{
    const RenameFunction previous = renameIntoPlace;
    renameIntoPlace = rename;
    return previous;
}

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
    // Looked at before anything follows a link, which may be planted.
    const Place place = Resolve(path_);
    if (place.problem == PlantedLinkProblem) {
        openProblem_ = place.problem;
        return;
    }
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (exists) identity_ = IdentityFrom(status);
    if (exists && S_ISDIR(status.st_mode)) openProblem_ = std::strerror(EISDIR);
    if (exists && !S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) kind_ = Kind::Stream;
    if (kind_ != Kind::File || !openProblem_.empty()) return;
    // The file a link points to is replaced, and the link kept.
    place_ = place.path;
    // The set-id bits are not carried over: they were given to the old
    // contents, not to whatever this run writes.
    if (exists) replacedMode_ = status.st_mode & 0777;
    if (!place.problem.empty()) {
        openProblem_ = place.problem;
    } else if (!place_.has_filename()) {
        openProblem_ = std::strerror(path_.empty() ? ENOENT : EISDIR);
    }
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
    // Two new files: the same one when they would be made in the same real
    // folder under the same name.
    return !place_.empty() && place_ == other.place_;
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
    const std::filesystem::path folder = FolderOf(place_);
    const std::string name = place_.filename().string();
    TemporaryFile temporary = MakeTemporaryFile(folder, name);
    descriptor_ = temporary.descriptor;
    if (descriptor_ < 0) {
        openProblem_ = std::strerror(errno);
        return false;
    }
    temporary_ = std::move(temporary.path);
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
    bool movedAside = false;
    if (!KeepOld(movedAside)) return false;
    if (renameIntoPlace(temporary_.c_str(), place_.c_str()) != 0) {
        writeReason_ = std::strerror(errno);
        if (movedAside) {
            (void)std::rename(kept_.c_str(), place_.c_str());
        } else if (!kept_.empty()) {
            (void)::unlink(kept_.c_str());
        }
        kept_.clear();
        return false;
    }
    committed_ = true;
    return true;
}

// The file being replaced stays reachable under a second name until every
// output is in place, so that a later output that fails can put it back.
bool OutputTarget::KeepOld(bool& movedAside)
{
    struct stat status {};
    // A new file has nothing to keep. Neither has a name that something else
    // took during the run: a directory there makes the rename fail anyway.
    if (::lstat(place_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
    const std::filesystem::path kept = KeptName(temporary_);
    if (::link(place_.c_str(), kept.c_str()) != 0) {
        // A file system without hard links: the file is moved aside, which
        // leaves its name empty until the new file takes it.
        if (std::rename(place_.c_str(), kept.c_str()) != 0) {
            writeReason_ = std::strerror(errno);
            return false;
        }
        movedAside = true;
    }
    kept_ = kept;
    return true;
}

void OutputTarget::RollBack()
{
    if (!committed_) return;
    if (kept_.empty()) {
        (void)::unlink(place_.c_str());
    } else {
        (void)std::rename(kept_.c_str(), place_.c_str());
    }
    kept_.clear();
    committed_ = false;
    temporary_.clear();
}

void OutputTarget::DropOld()
{
    if (!kept_.empty()) (void)::unlink(kept_.c_str());
    kept_.clear();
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
    // Once the target goes, its commit can no longer be undone.
    DropOld();
}

}  // namespace pelik::outputs
