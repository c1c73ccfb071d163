#pragma once

// A resumed batch draws its plot from every run, the ones its progress file
// kept included: their samples are read back from their rows.

#include "experiment/population_plot.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelik::runner {

// The runs in `rows` (CSV rows without their header, as the batch wrote
// them), each with its samples; a point holds `repetitions` runs.
std::vector<experiment::PlottedRun> PlottedRunsFromRows(std::string_view rows, std::int32_t repetitions);

}  // namespace pelik::runner
