#include "outputs/progress_file.h"

#include "outputs/leftover_files.h"
#include "text/fnv_hash.h"
#include "text/quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

namespace pelik::outputs {
namespace {

constexpr std::string_view Suffix = ".planet-pelik-progress";
// The first line says what the file is to whoever opens it.
constexpr std::string_view Heading =
    "planet-pelik progress file: the finished runs of a command that has not finished; "
    "repeat the command with --resume to finish it\n";
constexpr std::string_view IdentityMark = "command ";
constexpr std::string_view BlockMark = "run ";
// A block's header line is short; anything longer is not one.
constexpr std::size_t MaxHeaderLength = 80;

// Sixteen digits with leading zeros (255 gives 00000000000000ff), because Reopen compares
// checksums as text.
std::string Hex(std::uint64_t value)
{
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(value));
    return text.data();
}

// The length has all the digits a 64-bit length may need, so that the
// header written before a run's bytes, which cannot know them, is as long
// as the one written over it after. That first one never holds: no bytes
// have the checksum 0.
std::string BlockHeader(std::int32_t run, std::uint64_t length, std::uint64_t checksum)
{
    std::array<char, 24> digits{};
    std::snprintf(digits.data(), digits.size(), "%020llu", static_cast<unsigned long long>(length));
    return std::string(BlockMark) + std::to_string(run) + ' ' + digits.data() + ' ' + Hex(checksum) + '\n';
}

// Reads a descriptor from the start, in large pieces.
class Reader {
public:
    // Borrows the descriptor and counts from zero, so it needs one just opened. The file position
    // it moves is not used by the pread and pwrite calls elsewhere.
    explicit Reader(int descriptor) : descriptor_(descriptor) {}

    std::uint64_t Offset() const { return offset_; }

    // The next line without its end; nothing at the end of the file, or
    // when no line end comes within `longest` bytes.
    std::optional<std::string> Line(std::size_t longest)
    {
        std::string line;
        for (;;) {
            if (!Fill()) return std::nullopt;
            const char c = buffer_[next_++];
            ++offset_;
            if (c == '\n') return line;
            // Tested after the line end, so a line of exactly `longest` bytes is still accepted.
            if (line.size() == longest) return std::nullopt;
            line.push_back(c);
        }
    }

    // Hands `count` bytes to `take` in pieces; false when the file ends first.
    template <typename Take>
    bool Bytes(std::uint64_t count, Take&& take)
    {
        while (count > 0) {
            if (!Fill()) return false;
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, filled_ - next_));
            take(std::string_view(buffer_.data() + next_, part));
            next_ += part;
            offset_ += part;
            count -= part;
        }
        return true;
    }

private:
    bool Fill()
    {
        if (next_ < filled_) return true;
        for (;;) {
            const ssize_t got = ::read(descriptor_, buffer_.data(), buffer_.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            filled_ = static_cast<std::size_t>(got);
            next_ = 0;
            return true;
        }
    }

    int descriptor_;
    std::vector<char> buffer_ = std::vector<char>(256 * 1024);
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
    std::uint64_t offset_ = 0;
};

struct BlockHeading {
    std::int32_t run = 0;
    std::uint64_t length = 0;
    std::string checksum;
};

// "run N LENGTH CHECKSUM"
std::optional<BlockHeading> ParseBlockHeading(std::string_view line)
{
    if (!line.starts_with(BlockMark)) return std::nullopt;
    line.remove_prefix(BlockMark.size());
    BlockHeading heading;
    const char* end = line.data() + line.size();
    // "run 12 340 00ff" gives run 12, length 340 and checksum "00ff". from_chars skips no spaces
    // and reports a number too large for its type; each test for the end comes before the
    // character there is read.
    auto [afterRun, runError] = std::from_chars(line.data(), end, heading.run);
    if (runError != std::errc{} || afterRun == end || *afterRun != ' ') return std::nullopt;
    auto [afterLength, lengthError] = std::from_chars(afterRun + 1, end, heading.length);
    if (lengthError != std::errc{} || afterLength == end || *afterLength != ' ') return std::nullopt;
    heading.checksum.assign(afterLength + 1, end);
    return heading;
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const auto space = text.find(' ');
        words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return words;
}

// The words of one identity that the other lacks: "seed=5 runs=3".
std::string WordsNotIn(std::string_view identity, std::string_view other)
{
    const std::vector<std::string_view> others = Words(other);
    std::string differing;
    for (const std::string_view word : Words(identity)) {
        if (std::ranges::find(others, word) != others.end()) continue;
        if (!differing.empty()) differing += ' ';
        differing += word;
    }
    return differing;
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : ".";
}

// A new name in a folder lasts a power cut only once the folder is synced.
void SyncFolder(const std::filesystem::path& path)
{
    const int descriptor = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

// Why the file at `path`, as lstat or fstat saw it, is not to be taken up
// (`reading`) or replaced; "" when it may be. Anyone who may write the
// folder can leave a file there, its runs forged and their checksums made
// to hold, so only the user's own and the folder owner's are trusted, as
// for links in a shared folder. And only a regular file is read: a FIFO
// would hold the read for ever.
std::string Refused(const std::filesystem::path& path, const struct stat& file, bool reading)
{
    if (reading && !S_ISREG(file.st_mode))
        return Quoted(path.string()) +
               " is not a regular file, so not a progress file of planet-pelik; remove it to start again";
    struct stat folder {};
    const uid_t folderOwner = ::stat(FolderOf(path).c_str(), &folder) == 0 ? folder.st_uid : ::geteuid();
    if (file.st_uid == ::geteuid() || file.st_uid == folderOwner) return {};
    return Quoted(path.string()) + " is another user's file (uid " + std::to_string(file.st_uid) +
           "), which a batch neither takes up nor replaces; remove it to start again";
}

// The kept file at `path` opened for reading (and writing, with O_RDWR),
// once Refused lets it; -1 with errno ENOENT when there is none, or with
// `problem` set. Opened without waiting, so that a FIFO put there in the
// moment between the look and the open does not hold it, and looked at
// again once open.
int OpenKept(const std::filesystem::path& path, int access, std::string& problem)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return -1;
    if (problem = Refused(path, status, true); !problem.empty()) return -1;
    const int descriptor = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    if (::fstat(descriptor, &status) != 0) {
        problem = "cannot open the progress file " + Quoted(path.string()) + ": " + std::strerror(errno);
    } else {
        problem = Refused(path, status, true);
    }
    if (!problem.empty()) {
        ::close(descriptor);
        return -1;
    }
    (void)::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

}  // namespace

std::filesystem::path ProgressPathFor(const std::filesystem::path& output)
{
    std::filesystem::path path = output;
    path += Suffix;
    return path;
}

ProgressFile::ProgressFile(std::filesystem::path path) : path_(std::move(path)) {}

// Leaves the file in place for a later process to resume from; deleting it is left to Remove.
ProgressFile::~ProgressFile()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::string> ProgressFile::IdentityIn(const std::filesystem::path& path)
{
    std::string problem;
    const int descriptor = OpenKept(path, O_RDONLY, problem);
    if (descriptor < 0) return std::nullopt;
    Reader reader(descriptor);
    const std::optional<std::string> heading = reader.Line(Heading.size());
    std::optional<std::string> identity = reader.Line(64 * 1024);
    ::close(descriptor);
    if (!heading || *heading + '\n' != Heading || !identity || !identity->starts_with(IdentityMark))
        return std::nullopt;
    return identity->substr(IdentityMark.size());
}

std::string ProgressFile::Reopen(std::string_view identity, std::int32_t firstRun, std::int32_t& runs)
{
    runs = -1;
    std::string problem;
    descriptor_ = OpenKept(path_, O_RDWR, problem);
    if (descriptor_ < 0) {
        if (!problem.empty()) return problem;
        if (errno == ENOENT) return {};
        return "cannot open the progress file " + Quoted(path_.string()) + ": " + std::strerror(errno);
    }
    Reader reader(descriptor_);
    const std::optional<std::string> heading = reader.Line(Heading.size());
    const std::optional<std::string> found = reader.Line(64 * 1024);
    if (!heading || *heading + '\n' != Heading || !found || !found->starts_with(IdentityMark))
        return Quoted(path_.string()) + " is not a progress file of planet-pelik; remove it to start again";
    const std::string_view kept = std::string_view(*found).substr(IdentityMark.size());
    if (kept != identity)
        return Quoted(path_.string()) + " holds the runs of another command (" + WordsNotIn(kept, identity) +
               ", not " + WordsNotIn(identity, kept) + "); remove it to start again";
    runsStart_ = reader.Offset();
    end_ = runsStart_;
    blocks_.clear();
    // Whole blocks, in run order, up to the first that a crash cut short.
    for (;;) {
        const std::optional<std::string> line = reader.Line(MaxHeaderLength);
        const std::optional<BlockHeading> block = line ? ParseBlockHeading(*line) : std::nullopt;
        if (!block || block->run != firstRun + static_cast<std::int32_t>(blocks_.size())) break;
        const std::uint64_t start = reader.Offset();
        // FNV-1a: a torn block fails it, and it costs next to nothing per byte.
        Fnv1a checksum;
        if (!reader.Bytes(block->length, [&checksum](std::string_view bytes) { checksum.Add(bytes); })) break;
        if (Hex(checksum.Value()) != block->checksum) break;
        blocks_.push_back({start, block->length});
        end_ = reader.Offset();
    }
    if (!CutTo(static_cast<std::int32_t>(blocks_.size()))) return Problem();
    runs = runs_;
    return {};
}

// A count above the blocks found keeps them all; it must not be negative, as the cast would make
// it huge. Blocks written by Add are not in blocks_, so cutting belongs before the first Add.
bool ProgressFile::CutTo(std::int32_t runs)
{
    blocks_.resize(static_cast<std::size_t>(std::min<std::int64_t>(runs, std::ssize(blocks_))));
    runs_ = static_cast<std::int32_t>(blocks_.size());
    end_ = blocks_.empty() ? runsStart_ : blocks_.back().start + blocks_.back().length;
    if (::ftruncate(descriptor_, static_cast<off_t>(end_)) != 0) return Fail(std::strerror(errno));
    // Makes Sync act although no run was added, so that the new length reaches the disk.
    unsynced_ = true;
    return Sync();
}

bool ProgressFile::CopyRunsTo(std::ostream& out)
{
    std::vector<char> buffer(256 * 1024);
    for (const Block& block : blocks_) {
        for (std::uint64_t done = 0; done < block.length;) {
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), block.length - done));
            const ssize_t got =
                ::pread(descriptor_, buffer.data(), part, static_cast<off_t>(block.start + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return Fail(got < 0 ? std::strerror(errno) : "it was cut short while being read");
            out.write(buffer.data(), got);
            done += static_cast<std::uint64_t>(got);
        }
    }
    return static_cast<bool>(out);
}

std::string ProgressFile::Refusal(bool reading) const
{
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0) return {};
    return Refused(path_, status, reading);
}

std::string ProgressFile::Create(std::string_view identity)
{
    // Written whole under a second name and renamed, so that the file under
    // the progress name always has its heading. The second name is that of
    // an output's temporary file, drawn at random and made anew, so that no
    // one can take it first, nor leave a link there; the file is private,
    // as the runs it keeps are until the outputs are in place.
    if (descriptor_ >= 0) ::close(descriptor_);
    const TemporaryFile fresh = MakeTemporaryFile(FolderOf(path_), path_.filename().string());
    descriptor_ = fresh.descriptor;
    const std::string cannot = "cannot write the progress file " + Quoted(path_.string()) + ": ";
    if (descriptor_ < 0) return cannot + std::strerror(errno);
    const std::string head = std::string(Heading) + std::string(IdentityMark) + std::string(identity) + '\n';
    end_ = 0;
    if (!WriteAll(head) || ::fsync(descriptor_) != 0 || std::rename(fresh.path.c_str(), path_.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        (void)::unlink(fresh.path.c_str());
        return cannot + reason;
    }
    SyncFolder(path_);
    runsStart_ = end_;
    runs_ = 0;
    blocks_.clear();
    lastSync_ = std::chrono::steady_clock::now();
    return {};
}

bool ProgressFile::Add(std::int32_t run, std::string_view bytes)
{
    return BeginRun(run) && AddBytes(bytes) && EndRun();
}

bool ProgressFile::BeginRun(std::int32_t run)
{
    if (!problem_.empty()) return false;
    block_ = {end_, run, 0, {}};
    return WriteAll(BlockHeader(run, 0, 0));
}

bool ProgressFile::AddBytes(std::string_view bytes)
{
    if (!problem_.empty()) return false;
    block_.length += bytes.size();
    block_.checksum.Add(bytes);
    return WriteAll(bytes);
}

bool ProgressFile::EndRun()
{
    if (!problem_.empty() ||
        !WriteAt(block_.start, BlockHeader(block_.run, block_.length, block_.checksum.Value())))
        return false;
    ++runs_;
    unsynced_ = true;
    if (std::chrono::steady_clock::now() - lastSync_ >= SyncInterval) return Sync();
    return true;
}

bool ProgressFile::Sync()
{
    if (descriptor_ < 0 || !problem_.empty() || !unsynced_) return problem_.empty();
    lastSync_ = std::chrono::steady_clock::now();
    // Cleared before the attempt, as a failed sync is not tried again: a second one can succeed
    // although data was lost, so problem_ keeps the failure.
    unsynced_ = false;
    if (::fdatasync(descriptor_) != 0) return Fail(std::strerror(errno));
    return true;
}

void ProgressFile::Remove()
{
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    (void)::unlink(path_.c_str());
}

std::string ProgressFile::Problem() const
{
    return "could not keep the progress in " + Quoted(path_.string()) + ": " + problem_;
}

bool ProgressFile::WriteAll(std::string_view bytes)
{
    if (!WriteAt(end_, bytes)) return false;
    end_ += bytes.size();
    return true;
}

bool ProgressFile::WriteAt(std::uint64_t at, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Fail(std::strerror(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool ProgressFile::Fail(const std::string& reason)
{
    if (problem_.empty()) problem_ = reason;
    return false;
}

}  // namespace pelik::outputs
