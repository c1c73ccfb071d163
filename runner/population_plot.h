#pragma once

// The fish and shark counts against generations as a self-contained SVG
// picture, with axes, ticks, a legend and a title.
//
// The curves are polylines whose points are the data themselves
// (generation,count), placed on the page by one transform, so that the
// numbers can be read back from the file exactly; each carries the class
// "fish" or "sharks", and "run" (with data-run and data-seed) or "mean"
// when the plot shows a batch.

#include "runner/ocean_run.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

namespace pelik::runner {

// Shown above the plot on two lines, and together as the file's title. Plain
// text: no markup characters.
struct PlotTitle {
    std::string heading;
    std::string parameters;
};

struct PlottedRun {
    std::uint32_t seed = 0;
    Series series;
};

// One run is drawn bold; several are drawn faint, with their mean bold.
// All runs must hold the same number of generations.
void WritePlot(std::ostream& svg, const PlotTitle& title, std::span<const PlottedRun> runs);

}  // namespace pelik::runner
