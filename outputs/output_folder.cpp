#include "outputs/output_folder.h"

#include "outputs/leftover_files.h"
#include "text/quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace pelik::outputs {
namespace {

constexpr const char* LinkProblem = "it is a symbolic link, which is not followed for a folder";
constexpr const char* FilledProblem = "it is a folder that is not empty, which is never replaced";

// The path without the slashes that may end it, so that "frames/" names
// the folder "frames".
std::filesystem::path Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool IsEmptyFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_empty(path, error) && !error;
}

// mkdtemp wants the X's last; the leftover files' names end in ".tmp".
std::filesystem::path Unique(const std::filesystem::path& folder, std::string pattern)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
    const std::size_t at = pattern.size() - TemporarySuffixLength - 6;
    for (std::size_t k = 0; k < 6; ++k) pattern[at + k] = Letters[letter(device)];
    return folder / pattern;
}

}  // namespace

OutputFolder::OutputFolder(std::string_view what, std::string_view path) : what_(what), path_(path)
{
    Inspect();
}

OutputFolder::~OutputFolder()
{
    if (descriptor_ >= 0) ::close(descriptor_);
    std::error_code error;
    if (!temporary_.empty() && !committed_) std::filesystem::remove_all(temporary_, error);
}

std::string OutputFolder::Name() const { return Quoted(path_); }

// The last name is looked at without following it; the folders above it
// are followed as for any path.
void OutputFolder::Inspect()
{
    const std::filesystem::path path = Trimmed(path_);
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            openProblem_ = LinkProblem;
        } else if (!S_ISDIR(status.st_mode)) {
            openProblem_ = std::strerror(ENOTDIR);
        } else if (!IsEmptyFolder(path)) {
            openProblem_ = FilledProblem;
        } else {
            replacedMode_ = status.st_mode & 0777;
        }
    } else if (errno != ENOENT) {
        openProblem_ = std::strerror(errno);
    }
    if (!openProblem_.empty()) return;
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    char* real = ::realpath(parent.c_str(), nullptr);
    if (real == nullptr) {
        openProblem_ = std::strerror(errno);
        return;
    }
    place_ = std::filesystem::path(real) / path.filename();
    std::free(real);
    if (path_.empty() || path.filename() == "." || path.filename() == "..")
        openProblem_ = std::strerror(EINVAL);
}

bool OutputFolder::Open()
{
    if (!openProblem_.empty()) return false;
    const std::filesystem::path parent = place_.parent_path();
    const std::string name = place_.filename().string();
    ClearDeadLeftovers(parent, name);
    return MakeTemporary();
}

std::string OutputFolder::OpenProblem() const
{
    std::string problem = "cannot open " + Name() + " for writing";
    if (!openProblem_.empty()) problem += ": " + openProblem_;
    return problem;
}

// Made with the mode a new folder gets, which Finish gives back; private
// until then, so that no one reads a frame of a run that may yet fail.
bool OutputFolder::MakeTemporary()
{
    const std::string pattern = TemporaryPattern(place_.filename().string());
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::filesystem::path candidate = Unique(place_.parent_path(), pattern);
        if (::mkdir(candidate.c_str(), 0777) == 0) {
            temporary_ = candidate;
            error = 0;
        } else {
            error = errno;
        }
    }
    if (error == 0) descriptor_ = ::open(temporary_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (error == 0 && (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)) error = errno;
    if (error != 0) {
        openProblem_ = std::strerror(error);
        return false;
    }
    mode_ = replacedMode_.value_or(status.st_mode & 0777);
    (void)::fchmod(descriptor_, 0700);
    return true;
}

bool OutputFolder::Failed(int error)
{
    if (writeReason_.empty()) writeReason_ = std::strerror(error);
    return false;
}

bool OutputFolder::Add(std::string_view name, std::string_view bytes)
{
    if (descriptor_ < 0 || !writeReason_.empty()) return false;
    const std::string file(name);
    const int descriptor =
        ::openat(descriptor_, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return Failed(errno);
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            const int error = errno;
            ::close(descriptor);
            return Failed(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(descriptor) != 0 && errno != EINTR) return Failed(errno);
    return true;
}

// One sync of the file system rather than one per file: a run of thousands
// of frames would otherwise wait on the disk thousands of times.
bool OutputFolder::Finish()
{
    if (descriptor_ < 0) return false;
    const int descriptor = std::exchange(descriptor_, -1);
    bool whole = writeReason_.empty();
    if (whole && ::syncfs(descriptor) != 0) whole = Failed(errno);
    // File systems without modes refuse this, which costs no data.
    (void)::fchmod(descriptor, mode_);
    if (::close(descriptor) != 0 && errno != EINTR && whole) whole = Failed(errno);
    return whole;
}

bool OutputFolder::Commit()
{
    if (std::rename(temporary_.c_str(), place_.c_str()) != 0) return Failed(errno);
    committed_ = true;
    return true;
}

// The folder goes back under its temporary name, for the destructor to
// remove.
void OutputFolder::RollBack()
{
    if (!committed_) return;
    if (std::rename(place_.c_str(), temporary_.c_str()) != 0) return;
    committed_ = false;
    if (replacedMode_) (void)::mkdir(place_.c_str(), *replacedMode_);
}

std::string OutputFolder::WriteProblem() const
{
    std::string problem = "could not write the " + what_ + " to " + Name();
    if (!writeReason_.empty()) problem += ": " + writeReason_;
    return problem;
}

}  // namespace pelik::outputs
