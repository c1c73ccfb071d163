#include "outputs/output_set.h"

namespace pelik::outputs {
namespace {

// Files are opened before streams: opening a FIFO waits for its reader,
// which is pointless when a file then turns out to be unwritable.
constexpr OutputTarget::Kind OpeningOrder[] = {OutputTarget::Kind::StandardOutput, OutputTarget::Kind::File,
                                               OutputTarget::Kind::Stream};

}  // namespace

OutputSet::OutputSet(const std::vector<OutputRequest>& requests, const Console& console)
{
    for (const OutputRequest& request : requests)
        targets_.push_back(std::make_unique<OutputTarget>(request.what, request.path, console));
}

std::string OutputSet::SharedFile() const
{
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        for (std::size_t j = i + 1; j < targets_.size(); ++j) {
            const OutputTarget& first = *targets_[i];
            const OutputTarget& second = *targets_[j];
            if (!first.SameFileAs(second)) continue;
            if (first.Name() == second.Name())
                return "the " + first.What() + " and the " + second.What() + " would both go to " +
                       first.Name();
            return "the " + first.What() + " (" + first.Name() + ") and the " + second.What() + " (" +
                   second.Name() + ") would go to the same file";
        }
    }
    return {};
}

std::string OutputSet::Open()
{
    if (std::string shared = SharedFile(); !shared.empty()) return shared;
    for (const OutputTarget::Kind kind : OpeningOrder) {
        for (const auto& target : targets_) {
            if (target->GetKind() == kind && !target->Open()) return target->OpenProblem();
        }
    }
    return {};
}

std::string OutputSet::FinishAll()
{
    for (const auto& target : targets_) {
        if (!target->Finish()) return target->WriteProblem();
    }
    for (const auto& target : targets_) {
        if (!target->Commit()) return target->WriteProblem();
    }
    return {};
}

std::string OutputSet::FinishOnly(std::initializer_list<OutputTarget*> targets)
{
    for (OutputTarget* target : targets) {
        if (target != nullptr && !target->Finish()) return target->WriteProblem();
    }
    for (OutputTarget* target : targets) {
        if (target != nullptr && !target->Commit()) return target->WriteProblem();
    }
    return {};
}

}  // namespace pelik::outputs
