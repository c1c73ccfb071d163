#pragma once

// The finished runs of a batch, kept beside one of its outputs while it
// runs ("rows.csv" keeps "rows.csv.planet-pelik-progress"), so that a
// process killed part way (SIGKILL, the out-of-memory killer, a power cut)
// loses only the runs it was computing. The file names the command it
// belongs to, and holds each whole run as a block with its length and
// checksum: a block cut short by a crash is recognised and dropped. Each
// run is written as it comes, so a killed process loses nothing that was
// finished; it reaches the disk at least every few seconds, and whenever
// Sync is called.

#include "text/fnv_hash.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::outputs {

// "rows.csv" -> "rows.csv.planet-pelik-progress".
std::filesystem::path ProgressPathFor(const std::filesystem::path& output);

class ProgressFile {
public:
    // The longest a finished run waits to be forced to disk.
    static constexpr std::chrono::seconds SyncInterval{2};

    explicit ProgressFile(std::filesystem::path path);
    ~ProgressFile();
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The identity written in the progress file at `path`, or nothing when
    // there is no such file or it is not a progress file.
    static std::optional<std::string> IdentityIn(const std::filesystem::path& path);

    // Opens the file a previous process left, checks that it belongs to
    // `identity`, and counts its whole runs, which must be numbered from
    // firstRun on; a torn last block is cut off. Returns the problem as one
    // line, or "" with `runs` set (-1 when there is no file).
    std::string Reopen(std::string_view identity, std::int32_t firstRun, std::int32_t& runs);
    // Keeps only the first `runs` whole runs of a reopened file.
    bool CutTo(std::int32_t runs);
    // Writes the reopened file's kept runs, just their bytes, to `out`.
    bool CopyRunsTo(std::ostream& out);

    // Why the file at the progress name may not be taken up (`reading`) or
    // replaced: another user's file, or, to read, one that is not a regular
    // file. "" when it may, or when there is none.
    std::string Refusal(bool reading) const;

    // A new progress file for `identity`, holding no run, in place of any
    // other; "" or the problem.
    std::string Create(std::string_view identity);

    // Adds one whole run's bytes; it goes to disk at the latest
    // SyncInterval after the previous sync.
    bool Add(std::int32_t run, std::string_view bytes);
    // The same in pieces, so that no run need be held whole: BeginRun,
    // then AddBytes for each piece, then EndRun. A run not ended is a torn
    // block, cut off when the file is reopened.
    bool BeginRun(std::int32_t run);
    bool AddBytes(std::string_view bytes);
    bool EndRun();
    // Forces every run added so far to disk.
    bool Sync();
    // Removes the file, once the outputs it stands for are in place.
    void Remove();

    // What went wrong in Add, Sync, CutTo or CopyRunsTo, as one line.
    bool Failed() const { return !problem_.empty(); }
    std::string Problem() const;

private:
    bool WriteAll(std::string_view bytes);
    bool WriteAt(std::uint64_t at, std::string_view bytes);
    bool Fail(const std::string& reason);

    std::filesystem::path path_;
    int descriptor_ = -1;
    std::uint64_t end_ = 0;        // where the next block goes
    std::uint64_t runsStart_ = 0;  // where the first block begins
    std::int32_t runs_ = 0;
    // Of a reopened file: where each kept run's bytes lie.
    struct Block {
        std::uint64_t start = 0;
        std::uint64_t length = 0;
    };
    std::vector<Block> blocks_;
    // The run being added: where its block starts, and its bytes so far.
    struct OpenBlock {
        std::uint64_t start = 0;
        std::int32_t run = 0;
        std::uint64_t length = 0;
        Fnv1a checksum;
    };
    OpenBlock block_;
    std::chrono::steady_clock::time_point lastSync_{};
    bool unsynced_ = false;
    std::string problem_;
};

}  // namespace pelik::outputs
