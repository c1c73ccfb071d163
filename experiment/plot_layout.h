#pragma once

// Which panel row and which colour each point of a plot takes, and the
// words that name them. The last swept parameter (the one that changes
// fastest) takes the colours; every combination of the others swept takes
// a row of panels of its own, so that a panel holds a handful of curves
// whatever the size of the sweep and every colour means the same value in
// every row. A run or a batch without a sweep is one point in one row.

#include "experiment/sweep_plan.h"

#include <cstdint>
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

struct PlotLayout {
    PlotTitle title;
    std::int64_t colours = 1;          // points in a row: the last swept parameter's values
    std::vector<std::string> rows;     // each row's swept values but the last; "" when one row
    std::vector<std::string> entries;  // each point's entry in the legend
    std::int32_t runsPerPoint = 1;
    std::int64_t endGeneration = 0;  // where a run that was not stopped early ends

    std::int64_t RowOf(std::int64_t point) const { return point / colours; }
    std::int64_t ColourOf(std::int64_t point) const { return point % colours; }
};

// For runs that begin at firstGeneration and go on for `generations`.
PlotLayout LayoutOf(const SweepPlan& plan, std::int32_t generations, std::int32_t firstGeneration = 0);

}  // namespace pelik::experiment
