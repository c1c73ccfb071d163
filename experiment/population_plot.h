#pragma once

// The fish and shark counts against generations as a self-contained SVG
// picture. Fish and sharks have panels of their own, side by side over the
// same generations, each with its own count axis, so that a few hundred
// sharks are not a flat line under ten thousand fish. Each point of a sweep
// has its own colour (see plot_layout.h for the rows of a larger sweep) and
// is named in the legend to the right of the panels. A point is drawn as the
// mean of its runs, bold, over a band between the quartiles of its runs;
// where --stop-when has ended some of its runs, the mean of the others goes
// on dashed and the legend says how many stopped.
//
// Each curve is a polyline in page coordinates with the class "mean" and
// "fish" or "sharks", data-point its point's number and data-going "all"
// or "some"; each band a polygon of class "band". The group of a panel holds
// in data-scale the matrix that took the data to the page.

#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"

#include <iosfwd>
#include <span>

namespace pelik::experiment {

void WritePlot(std::ostream& svg, const PlotLayout& layout, std::span<const PlottedRun> runs);

// Sharks against fish: each point's mean going round, a dot where it
// starts, one panel for each row of the layout.
void WritePhasePlot(std::ostream& svg, const PlotLayout& layout, std::span<const PlottedRun> runs);

}  // namespace pelik::experiment
