#pragma once

// Every output one command names, checked and opened together before the
// run, and put in place together after it: all of them or none.

#include "outputs/console.h"
#include "outputs/output_folder.h"
#include "outputs/output_target.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pelik::outputs {

// One output: what it is called in messages ("CSV", "dump"), and its path,
// StandardOutputPath for standard output; a folder of files when `folder`.
struct OutputRequest {
    std::string what;
    std::string path;
    bool folder = false;
};

class OutputSet {
public:
    // Looks at the paths, in the order given; changes nothing yet.
    OutputSet(const std::vector<OutputRequest>& requests, const Console& console);

    // Opens every output, or returns why one cannot be written as one line:
    // two outputs in one file, or a path that cannot be opened. No existing
    // file is changed either way.
    std::string Open();

    // The k-th file or stream asked for, and the k-th folder, each counted
    // in the order of the requests.
    OutputTarget& At(std::size_t k) { return *targets_.at(k); }
    OutputFolder& FolderAt(std::size_t k) { return *folders_.at(k); }

    // Finishes every output and, only when all are whole, puts the files in
    // place. Returns the first problem, or "" when everything is written.
    std::string FinishAll();

    // Finishes and puts in place just the given outputs (null ones are
    // skipped); the others are dropped when the set goes.
    std::string FinishOnly(std::initializer_list<OutputTarget*> targets);

private:
    std::string SharedFile() const;
    std::string SharedFolder() const;
    std::string OpenFolders();
    std::string PutAllInPlace(std::span<OutputTarget* const> targets);

    std::vector<std::unique_ptr<OutputTarget>> targets_;
    std::vector<std::unique_ptr<OutputFolder>> folders_;
};

}  // namespace pelik::outputs
