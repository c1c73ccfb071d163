#include "outputs/output_set.h"

#include <span>

namespace pelik::outputs {
namespace {

// Files are opened before streams: opening a FIFO waits for its reader,
// which is pointless when a file then turns out to be unwritable.
constexpr OutputTarget::Kind OpeningOrder[] = {OutputTarget::Kind::StandardOutput, OutputTarget::Kind::File,
                                               OutputTarget::Kind::Stream};

// Renames every finished file into place, keeping the files they replace
// until the last rename has worked: when one fails, those already renamed
// are put back, so the set goes in whole or not at all.
std::string PutInPlace(std::span<OutputTarget* const> targets)
{
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (targets[k]->Commit()) continue;
        for (std::size_t done = k; done-- > 0;) targets[done]->RollBack();
        return targets[k]->WriteProblem();
    }
    for (OutputTarget* target : targets) target->DropOld();
    return {};
}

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
    std::vector<OutputTarget*> all;
    for (const auto& target : targets_) {
        if (!target->Finish()) return target->WriteProblem();
        all.push_back(target.get());
    }
    return PutInPlace(all);
}

std::string OutputSet::FinishOnly(std::initializer_list<OutputTarget*> targets)
{
    std::vector<OutputTarget*> finished;
    for (OutputTarget* target : targets) {
        if (target == nullptr) continue;
        if (!target->Finish()) return target->WriteProblem();
        finished.push_back(target);
    }
    return PutInPlace(finished);
}

}  // namespace pelik::outputs
