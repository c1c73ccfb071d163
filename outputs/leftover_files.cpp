#include "outputs/leftover_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

namespace pelik::outputs {
namespace {

// Room for the rest of the name within the usual 255-byte limit.
constexpr std::size_t NameStemLength = 200;

constexpr std::string_view Temporary = ".tmp";
constexpr std::string_view Kept = ".old";

std::string Prefix(std::string_view name)
{
    // Appended rather than concatenated, which trips a false -Wrestrict in
    // GCC 12's optimised builds.
    std::string prefix(1, '.');
    prefix.append(name.substr(0, NameStemLength)).append(".planet-pelik-");
    return prefix;
}

// The process that made a leftover called `entry`, or 0 when the name is
// not one of ours for this output: PREFIX PID "-" SIX ".tmp" or ".old".
pid_t OwnerOf(std::string_view entry, std::string_view prefix)
{
    constexpr std::size_t Tail = 1 + 6 + 4;
    if (entry.size() <= prefix.size() + Tail || !entry.starts_with(prefix)) return 0;
    if (!entry.ends_with(Temporary) && !entry.ends_with(Kept)) return 0;
    const std::string_view number = entry.substr(prefix.size(), entry.size() - prefix.size() - Tail);
    if (entry[prefix.size() + number.size()] != '-') return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
    if (error != std::errc{} || end != number.data() + number.size()) return 0;
    return pid;
}

// Only "no such process" counts as gone: a process of another user answers
// EPERM, and is alive.
bool IsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

bool IsOwn(const std::filesystem::path& path, mode_t type)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type &&
           status.st_uid == ::geteuid();
}

}  // namespace

std::string TemporaryPattern(std::string_view name)
{
    return Prefix(name) + std::to_string(::getpid()) + "-XXXXXX" + std::string(Temporary);
}

TemporaryFile MakeTemporaryFile(const std::filesystem::path& folder, std::string_view name)
{
    ClearDeadLeftovers(folder, name);
    std::string pattern = (folder / TemporaryPattern(name)).string();
    const int descriptor = ::mkostemps(pattern.data(), TemporarySuffixLength, O_CLOEXEC);
    return {descriptor, std::move(pattern)};
}

std::filesystem::path KeptName(const std::filesystem::path& temporary)
{
    std::filesystem::path kept = temporary;
    kept.replace_extension(Kept);
    return kept;
}

void ClearDeadLeftovers(const std::filesystem::path& folder, std::string_view name)
{
    const std::string prefix = Prefix(name);
    const std::filesystem::path output = folder / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        const std::string entryName = path.filename().string();
        if (!IsGone(OwnerOf(entryName, prefix))) continue;
        // A folder of files a run was writing, such as its frames.
        if (entryName.ends_with(Temporary) && IsOwn(path, S_IFDIR)) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
            continue;
        }
        if (!IsOwn(path, S_IFREG)) continue;
        // A kept file is the only copy of the output when its run died
        // between moving the output aside and putting the new one in place.
        struct stat status {};
        const bool outputMissing = ::lstat(output.c_str(), &status) != 0 && errno == ENOENT;
        if (entryName.ends_with(Kept) && outputMissing) {
            (void)std::rename(path.c_str(), output.c_str());
        } else {
            (void)::unlink(path.c_str());
        }
    }
}

}  // namespace pelik::outputs
