#pragma once

// The fish and shark counts against generations as a self-contained SVG
// picture, with axes, ticks, a legend and a title.
//
// The curves are polylines whose points are the data themselves
// (generation,count), placed on the page by one transform, so that the
// numbers can be read back from the file exactly; each carries the class
// "fish" or "sharks", and "run" (with data-run and data-seed) or "mean"
// when the plot shows a batch; in a sweep, also data-point.

#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace pelik::experiment {

// Shown above the plot on two lines, and together as the file's title. Plain
// text: no markup characters.
struct PlotTitle {
    std::string heading;
    std::string parameters;
};

// The runs, the first seed, the generations and each parameter's values.
PlotTitle TitleOf(const SweepPlan& plan, std::int32_t generations);

struct PlottedRun {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    std::int64_t point = 0;  // the runs of a point come together
    std::vector<Sample> samples;
};

// One run is drawn bold; several are drawn faint, with the mean of each
// point bold. A sweep names its points, in the order of their numbers, and
// each point's mean carries its name.
void WritePlot(std::ostream& svg, const PlotTitle& title, std::span<const PlottedRun> runs,
               const std::vector<std::string>& pointLabels = {});

}  // namespace pelik::experiment
