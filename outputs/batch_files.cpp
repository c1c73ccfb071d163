#include "outputs/batch_files.h"

namespace pelik::outputs {

BatchFiles::BatchFiles(const std::vector<KeptOutput>& outputs) : outputs_(outputs)
{
    if (KeptRuns::CanKeep(outputs)) kept_.emplace(outputs);
}

KeptRuns::Start BatchFiles::Begin(bool resume, std::int32_t firstRun)
{
    if (!kept_) return {};
    return kept_->Begin(resume, firstRun);
}

bool BatchFiles::Write(std::size_t k, std::int32_t run, const std::function<void(std::ostream&)>& format)
{
    std::ostream& stream = outputs_.at(k).target->Stream();
    if (!kept_) {
        format(stream);
        return static_cast<bool>(stream);
    }
    bytes_.str({});
    format(bytes_);
    return kept_->Add(k, run, bytes_.view());
}

std::string BatchFiles::Settle()
{
    if (!kept_) return {};
    std::string problem = kept_->Problem();
    if (problem.empty()) problem = kept_->Sync();
    return problem;
}

void BatchFiles::Finish(End end, bool runsToKeep)
{
    if (!kept_) return;
    if (end == End::Whole) kept_->Remove();
    // Refused: nothing of ours to touch.
    if (end == End::Failed || (end == End::Stopped && !runsToKeep)) kept_->Discard();
    kept_.reset();
}

}  // namespace pelik::outputs
