/*
 * Builds the outputs a run's options ask for, opens them, and puts the finished files in place as
 * a group. targets_ owns them all in the order they were built, CSV first, while members such as
 * summary_ point at the same objects. Open comes before either finishing method, and both of those
 * finish their targets before the first rename, so a failed finish leaves nothing renamed by that
 * call. Problems come back as a string that is empty on success.
 */
#include "runner/output_set.h"

#include <span>

namespace pelik::runner {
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
        // If the third target fails, k is 2 and the loop rolls back targets 1 and then 0, the
        // newest rename first.
        for (std::size_t done = k; done-- > 0;) targets[done]->RollBack();
        return targets[k]->WriteProblem();
    }
    for (OutputTarget* target : targets) target->DropOld();
    return {};
}

}  // namespace

OutputSet::OutputSet(const RunOptions& options, const Console& console)
{
    struct Optional {
        OutputTarget* OutputSet::*slot;
        std::optional<std::string> RunOptions::*path;
        const char* what;
    };
    static constexpr Optional optional[] = {{&OutputSet::summary_, &RunOptions::summaryPath, "summary"},
                                            {&OutputSet::dump_, &RunOptions::dumpPath, "dump"},
                                            {&OutputSet::svg_, &RunOptions::svgPath, "plot"},
                                            {&OutputSet::png_, &RunOptions::pngPath, "picture"},
                                            {&OutputSet::state_, &RunOptions::saveStatePath, "state"}};
    csv_ = targets_.emplace_back(std::make_unique<OutputTarget>("CSV", options.csvPath, console)).get();
    for (const auto& [slot, path, what] : optional) {
        if (!(options.*path)) continue;
        // The object lives on the heap, so this pointer stays good when targets_ grows.
        this->*slot =
            targets_.emplace_back(std::make_unique<OutputTarget>(what, *(options.*path), console)).get();
    }
}

std::string OutputSet::SharedFile() const
{
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a target with itself.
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
    // Nothing has been opened yet when two outputs turn out to collide.
    if (std::string shared = SharedFile(); !shared.empty()) return shared;
    for (const OutputTarget::Kind kind : OpeningOrder) {
        // Within a kind, targets open in the order they were built; a kind absent from
        // OpeningOrder would never open.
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

// Finishes only the CSV and, if there is one, the summary; the other outputs are neither finished
// nor renamed.
std::string OutputSet::FinishRows()
{
    std::vector<OutputTarget*> rows;
    for (OutputTarget* target : {csv_, summary_}) {
        if (target == nullptr) continue;
        if (!target->Finish()) return target->WriteProblem();
        rows.push_back(target);
    }
    return PutInPlace(rows);
}

}  // namespace pelik::runner
