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
    for (const OutputRequest& request : requests) {
        if (request.folder) {
            folders_.push_back(std::make_unique<OutputFolder>(request.what, request.path));
        } else {
            targets_.push_back(std::make_unique<OutputTarget>(request.what, request.path, console));
        }
    }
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

// A folder shares its place with nothing, and holds none of the files: the
// new folder replaces at most an empty one.
std::string OutputSet::SharedFolder() const
{
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        const OutputFolder& folder = *folders_[i];
        if (folder.Destination().empty()) continue;
        for (std::size_t j = i + 1; j < folders_.size(); ++j) {
            if (folders_[j]->Destination() == folder.Destination())
                return "the " + folder.What() + " and the " + folders_[j]->What() +
                       " would go to the same folder";
        }
        for (const auto& target : targets_) {
            if (target->Destination() == folder.Destination())
                return "the " + target->What() + " (" + target->Name() + ") and the " + folder.What() + " (" +
                       folder.Name() + ") would go to the same place";
            if (target->Destination().parent_path() == folder.Destination())
                return "the " + target->What() + " (" + target->Name() +
                       ") cannot go into the folder of the " + folder.What() + " (" + folder.Name() + ")";
        }
    }
    return {};
}

std::string OutputSet::OpenFolders()
{
    for (const auto& folder : folders_) {
        if (!folder->Open()) return folder->OpenProblem();
    }
    return {};
}

std::string OutputSet::Open()
{
    if (std::string shared = SharedFile(); !shared.empty()) return shared;
    if (std::string shared = SharedFolder(); !shared.empty()) return shared;
    for (const OutputTarget::Kind kind : OpeningOrder) {
        for (const auto& target : targets_) {
            if (target->GetKind() == kind && !target->Open()) return target->OpenProblem();
        }
        // Folders are made with the files, before a stream waits for its
        // reader.
        if (kind != OutputTarget::Kind::File) continue;
        if (std::string problem = OpenFolders(); !problem.empty()) return problem;
    }
    return {};
}

// The folders go first: each is one rename, undone by another, so that a
// file that then fails takes them back as well.
std::string OutputSet::PutAllInPlace(std::span<OutputTarget* const> targets)
{
    for (std::size_t k = 0; k < folders_.size(); ++k) {
        if (folders_[k]->Commit()) continue;
        for (std::size_t done = k; done-- > 0;) folders_[done]->RollBack();
        return folders_[k]->WriteProblem();
    }
    std::string problem = PutInPlace(targets);
    if (!problem.empty()) {
        for (const auto& folder : folders_) folder->RollBack();
    }
    return problem;
}

std::string OutputSet::FinishAll()
{
    std::vector<OutputTarget*> all;
    for (const auto& target : targets_) {
        if (!target->Finish()) return target->WriteProblem();
        all.push_back(target.get());
    }
    for (const auto& folder : folders_) {
        if (!folder->Finish()) return folder->WriteProblem();
    }
    return PutAllInPlace(all);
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
