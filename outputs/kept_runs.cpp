/*
 * Keeps a batch's outputs and their progress files in step, with files_[k] belonging to
 * outputs_[k] throughout. Begin either takes up old progress files, cutting them to the runs they
 * share and copying those to the outputs, or creates new ones. Each later run goes through
 * BeginRun, AddBytes and EndRun for each output. Sync then forces the runs to disk, and Remove or
 * Discard decides what stays.
 */
#include "outputs/kept_runs.h"

#include <algorithm>
#include <ostream>

namespace pelik::outputs {

bool KeptRuns::CanKeep(const std::vector<KeptOutput>& outputs)
{
    return std::ranges::all_of(outputs, [](const KeptOutput& output) {
        return output.target->GetKind() == OutputTarget::Kind::File && !output.target->Destination().empty();
    });
}

KeptRuns::KeptRuns(const std::vector<KeptOutput>& outputs) : outputs_(outputs)
{
    for (const KeptOutput& output : outputs_)
        files_.push_back(std::make_unique<ProgressFile>(ProgressPathFor(output.target->Destination())));
}

std::string KeptRuns::Reopen(std::int32_t firstRun, std::int32_t& runs)
{
    std::int32_t least = -1;
    bool missing = false;
    for (std::size_t k = 0; k < files_.size(); ++k) {
        std::int32_t found = -1;
        if (std::string problem = files_[k]->Reopen(outputs_[k].identity, firstRun, found); !problem.empty())
            return problem;
        missing = missing || found < 0;
        // With 7 and 5 runs found, least is 5 and both files are cut to 5. A later count can
        // overwrite a -1 here, so missing is tracked apart.
        least = least < 0 ? found : std::min(least, found);
    }
    // An output whose progress file is gone starts again, and the others
    // with it: every output holds the same runs.
    runs = missing ? -1 : least;
    if (missing) return {};
    for (const auto& file : files_) {
        if (!file->CutTo(runs)) return file->Problem();
    }
    return {};
}

KeptRuns::Start KeptRuns::Begin(bool resume, std::int32_t firstRun)
{
    Start start;
    // Every file is looked at before any is read or replaced.
    for (const auto& file : files_) {
        if (std::string refused = file->Refusal(resume); !refused.empty())
            return {0, false, std::move(refused), true};
    }
    std::int32_t runs = -1;
    if (resume) {
        // takenUp_ is still false on this return, so Discard would remove the files; foreign tells
        // the caller to leave them alone.
        if (std::string problem = Reopen(firstRun, runs); !problem.empty())
            return {0, false, std::move(problem), true};
        start.nothingToResume = runs < 0;
        takenUp_ = runs >= 0;
    }
    // Also reached when only some of the progress files were found.
    if (runs < 0) {
        start.problem = Create();
        return start;
    }
    start.runs = runs;
    start.problem = CopyKeptRuns();
    return start;
}

std::string KeptRuns::CopyKeptRuns()
{
    for (std::size_t k = 0; k < files_.size(); ++k) {
        if (std::string problem = CopyKeptRunsOf(k, outputs_[k].target->Stream()); !problem.empty())
            return problem;
    }
    return {};
}

std::string KeptRuns::CopyKeptRunsOf(std::size_t k, std::ostream& to)
{
    if (files_.at(k)->CopyRunsTo(to)) return {};
    // The copy can fail on either side: when the progress file reports no failure, the reason is
    // asked of the output.
    if (files_[k]->Failed()) return files_[k]->Problem();
    return outputs_[k].target->WriteProblem();
}

std::string KeptRuns::Create()
{
    for (std::size_t k = 0; k < files_.size(); ++k) {
        if (std::string problem = files_[k]->Create(outputs_[k].identity); !problem.empty()) return problem;
    }
    return {};
}

bool KeptRuns::Add(std::size_t k, std::int32_t run, std::string_view bytes)
{
    return BeginRun(k, run) && AddBytes(k, bytes) && EndRun(k);
}

bool KeptRuns::AddBytes(std::size_t k, std::string_view bytes)
{
    std::ostream& stream = outputs_.at(k).target->Stream();
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The progress file is given the bytes even if the output's write has just failed; the
    // stream's state is tested last.
    return files_[k]->AddBytes(bytes) && stream;
}

std::string KeptRuns::Sync()
{
    for (const auto& file : files_) {
        if (!file->Sync()) return file->Problem();
    }
    return {};
}

void KeptRuns::Remove()
{
    for (const auto& file : files_) file->Remove();
}

void KeptRuns::Discard()
{
    if (!takenUp_) Remove();
}

std::string KeptRuns::Problem() const
{
    // Asks the progress files alone, in output order; a failed output stream does not show here.
    for (const auto& file : files_) {
        if (file->Failed()) return file->Problem();
    }
    return {};
}

}  // namespace pelik::outputs
