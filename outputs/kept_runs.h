#pragma once

// The outputs of a batch that are written run by run (its rows, its
// summary), each with a progress file beside it that keeps the finished
// runs until the outputs are in place. A batch resumed from its progress
// files writes first the runs they kept, then the rest: the outputs come
// out as they would have from one uninterrupted batch.

#include "outputs/output_target.h"
#include "outputs/progress_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::outputs {

// One output and the words that name what its bytes depend on.
struct KeptOutput {
    OutputTarget* target = nullptr;
    std::string identity;
};

class KeptRuns {
public:
    // Only files can be kept: a stream's reader has had the runs already.
    static bool CanKeep(const std::vector<KeptOutput>& outputs);

    explicit KeptRuns(const std::vector<KeptOutput>& outputs);

    // What Start found: the runs kept from firstRun on (0 for new progress
    // files), whether --resume found nothing to resume, or the problem.
    struct Start {
        std::int32_t runs = 0;
        bool nothingToResume = false;
        std::string problem;
        bool foreign = false;  // the problem is a progress file not ours to touch
    };
    // With `resume`, takes up the progress files a stopped or killed batch
    // left and writes their runs to the outputs, after whatever the caller
    // wrote first (the headers); without, or when there are none, starts
    // new ones.
    Start Begin(bool resume, std::int32_t firstRun);

    // Reopens the progress files a stopped or killed batch left, and keeps
    // in each the runs that all of them hold. Returns the problem as one
    // line, or "" with `runs` set: the whole runs kept from firstRun on,
    // -1 when there is no progress file at all.
    std::string Reopen(std::int32_t firstRun, std::int32_t& runs);
    // Writes the kept runs' bytes to each output's stream, after whatever
    // the caller wrote first (its header).
    std::string CopyKeptRuns();
    // Writes output k's kept runs' bytes to `to`.
    std::string CopyKeptRunsOf(std::size_t k, std::ostream& to);
    // Starts new progress files, in place of any others.
    std::string Create();

    // One finished run's bytes for output k: to the output, and to its
    // progress file.
    bool Add(std::size_t k, std::int32_t run, std::string_view bytes);
    // The same in pieces: BeginRun, AddBytes for each, EndRun.
    bool BeginRun(std::size_t k, std::int32_t run) { return files_.at(k)->BeginRun(run); }
    bool AddBytes(std::size_t k, std::string_view bytes);
    bool EndRun(std::size_t k) { return files_.at(k)->EndRun(); }
    // Forces every run added to disk; "" or the problem.
    std::string Sync();
    // Once the outputs are in place, the progress files go.
    void Remove();
    // A batch that failed: the progress files it made go, as its temporary
    // files do; those it took up from a stopped or killed batch stay, with
    // their runs and any it added, for the next --resume.
    void Discard();

    // Where output k's runs are kept.
    const std::filesystem::path& ProgressPath(std::size_t k) const { return files_.at(k)->Path(); }
    // What went wrong in Add.
    std::string Problem() const;

private:
    std::vector<KeptOutput> outputs_;
    std::vector<std::unique_ptr<ProgressFile>> files_;
    bool takenUp_ = false;  // the progress files were a stopped batch's
};

}  // namespace pelik::outputs
