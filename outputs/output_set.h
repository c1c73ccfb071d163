#pragma once

// Every output one command line names, checked and opened together before
// the run, and put in place together after it: all of them or none.

#include "runner/console.h"
#include "runner/output_target.h"
#include "runner/run_options.h"

#include <memory>
#include <string>
#include <vector>

namespace pelik::runner {

class OutputSet {
public:
    // Looks at the paths; changes nothing yet.
    OutputSet(const RunOptions& options, const Console& console);

    // Opens every output, or returns why one cannot be written as one line:
    // two outputs in one file, or a path that cannot be opened. No existing
    // file is changed either way.
    std::string Open();

    OutputTarget& Csv() { return *csv_; }
    OutputTarget* Dump() { return dump_; }
    OutputTarget* Svg() { return svg_; }
    OutputTarget* Png() { return png_; }
    OutputTarget* Summary() { return summary_; }
    OutputTarget* SavedState() { return state_; }

    // Finishes every output and, only when all are whole, puts the files in
    // place. Returns the first problem, or "" when everything is written.
    std::string FinishAll();

    // Finishes and puts in place just the rows: the CSV and the summary.
    // The others are dropped when the set goes. For a batch stopped part
    // way, whose rows are those of whole runs.
    std::string FinishRows();

private:
    std::string SharedFile() const;

    std::vector<std::unique_ptr<OutputTarget>> targets_;  // the CSV first
    OutputTarget* csv_ = nullptr;
    OutputTarget* dump_ = nullptr;
    OutputTarget* svg_ = nullptr;
    OutputTarget* png_ = nullptr;
    OutputTarget* summary_ = nullptr;
    OutputTarget* state_ = nullptr;
};

}  // namespace pelik::runner
