#pragma once

// The outputs a command line names, by what each holds: the CSV always, the
// others when their option is given.

#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "outputs/console.h"
#include "outputs/output_set.h"
#include "outputs/output_target.h"
#include "runner/run_options.h"

#include <span>

namespace pelik::runner {

class RunOutputs {
public:
    // Looks at the paths; changes nothing yet.
    RunOutputs(const RunOptions& options, const outputs::Console& console);

    // See outputs::OutputSet::Open.
    std::string Open() { return set_.Open(); }

    outputs::OutputTarget& Csv() { return *csv_; }
    outputs::OutputTarget* Dump() { return dump_; }
    outputs::OutputTarget* Svg() { return svg_; }
    outputs::OutputTarget* PhaseSvg() { return phaseSvg_; }
    bool WantsPlots() const { return svg_ != nullptr || phaseSvg_ != nullptr; }
    outputs::OutputTarget* Png() { return png_; }
    outputs::OutputTarget* Summary() { return summary_; }
    outputs::OutputTarget* SavedState() { return state_; }
    outputs::OutputTarget* PointSummary() { return pointSummary_; }
    outputs::OutputTarget* PointCurves() { return pointCurves_; }
    outputs::OutputTarget* Spatial() { return spatial_; }
    outputs::OutputTarget* Experiment() { return experiment_; }

    // The plot and the phase plot, those that were asked for.
    void WritePlots(const experiment::PlotLayout& layout, std::span<const experiment::PlottedRun> runs);
    outputs::OutputTarget* Gif() { return gif_; }
    outputs::OutputFolder* Frames() { return frames_; }

    // Every output, all of them or none.
    std::string FinishAll() { return set_.FinishAll(); }

    // Just the rows: the CSV, the summary and the spatial measures, with the
    // experiment that made them. For a batch stopped part way, whose rows are those of whole runs;
    // its points may not be whole.
    std::string FinishRows() { return set_.FinishOnly({csv_, summary_, spatial_, experiment_}); }

private:
    outputs::OutputSet set_;
    outputs::OutputTarget* csv_ = nullptr;
    outputs::OutputTarget* dump_ = nullptr;
    outputs::OutputTarget* svg_ = nullptr;
    outputs::OutputTarget* phaseSvg_ = nullptr;
    outputs::OutputTarget* png_ = nullptr;
    outputs::OutputTarget* summary_ = nullptr;
    outputs::OutputTarget* state_ = nullptr;
    outputs::OutputTarget* pointSummary_ = nullptr;
    outputs::OutputTarget* pointCurves_ = nullptr;
    outputs::OutputTarget* spatial_ = nullptr;
    outputs::OutputTarget* experiment_ = nullptr;
    outputs::OutputTarget* gif_ = nullptr;
    outputs::OutputFolder* frames_ = nullptr;
};

}  // namespace pelik::runner
