/*
 * Builds one list of output requests from the options and binds a pointer to each resulting
 * target, so that callers can ask for an output by what it holds. The list and the binding walk
 * the same table in the same order, and a target is found by its position alone. An output that
 * was not asked for takes no position, and its pointer stays null.
 */
#include "runner/run_outputs.h"

#include "experiment/population_plot.h"

#include <vector>

namespace pelik::runner {
namespace {

struct OptionalOutput {
    std::optional<std::string> RunOptions::*path;
    const char* what;
};

// After the CSV, in this order: the order in which two outputs sharing a
// file are named. The constructor's slots follow the same order.
constexpr OptionalOutput OptionalOutputs[] = {{&RunOptions::summaryPath, "summary"},
                                              {&RunOptions::spatialPath, "spatial measures"},
                                              {&RunOptions::dumpPath, "dump"},
                                              {&RunOptions::svgPath, "plot"},
                                              {&RunOptions::phaseSvgPath, "phase plot"},
                                              {&RunOptions::pngPath, "picture"},
                                              {&RunOptions::saveStatePath, "state"},
                                              {&RunOptions::gifPath, "animation"},
                                              {&RunOptions::pointSummaryPath, "point summary"},
                                              {&RunOptions::pointCurvesPath, "point curves"},
                                              {&RunOptions::writeExperimentPath, "experiment"}};

std::vector<outputs::OutputRequest> Requests(const RunOptions& options)
{
    std::vector<outputs::OutputRequest> requests{{"CSV", options.csvPath}};
    for (const OptionalOutput& output : OptionalOutputs) {
        if (options.*output.path) requests.push_back({output.what, *(options.*output.path)});
    }
    // The folder comes after all the files, so it cannot shift the positions the constructor
    // counts for them.
    if (options.framesPath) requests.push_back({"frames", *options.framesPath, true});
    return requests;
}

}  // namespace

RunOutputs::RunOutputs(const RunOptions& options, const outputs::Console& console)
    : set_(Requests(options), console)
{
    static constexpr outputs::OutputTarget* RunOutputs::*slots[] = {
        &RunOutputs::summary_,      &RunOutputs::spatial_,     &RunOutputs::dump_,      &RunOutputs::svg_,
        &RunOutputs::phaseSvg_,     &RunOutputs::png_,         &RunOutputs::state_,     &RunOutputs::gif_,
        &RunOutputs::pointSummary_, &RunOutputs::pointCurves_, &RunOutputs::experiment_};
    // Catches an output added to one list only. Two swapped entries would still compile and cross
    // their targets, so the order has to be kept by hand.
    static_assert(std::size(slots) == std::size(OptionalOutputs));
    csv_ = &set_.At(0);
    std::size_t next = 1;
    for (std::size_t k = 0; k < std::size(OptionalOutputs); ++k) {
        // next moves only past a path that is set: with just --svg and --gif the requests are CSV,
        // plot, animation, so svg_ gets At(1) and gif_ gets At(2).
        if (options.*OptionalOutputs[k].path) this->*slots[k] = &set_.At(next++);
    }
    if (options.framesPath) frames_ = &set_.FolderAt(0);
}

}  // namespace pelik::runner

namespace pelik::runner {

void RunOutputs::WritePlots(const experiment::PlotLayout& layout,
                            std::span<const experiment::PlottedRun> runs)
{
    if (svg_) experiment::WritePlot(svg_->Stream(), layout, runs);
    if (phaseSvg_) experiment::WritePhasePlot(phaseSvg_->Stream(), layout, runs);
}

}  // namespace pelik::runner
