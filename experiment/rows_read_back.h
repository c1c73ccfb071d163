#pragma once

// A resumed batch goes on from the runs its progress files kept, of which
// only their rows are left: the plots and the point summary need those
// runs too, so they are read back from the rows. The rows hold every
// generation only when recorded with every 1: only then are the runs'
// summaries, which count every generation, exactly those of the runs.

#include "experiment/experiment.h"

#include <string_view>
#include <vector>

namespace pelik::experiment {

// The runs in `rows` (CSV rows without their header, as a batch writes
// them), each with its start and samples, and its summary counted from
// them. A run from a drawn ocean has its fill counts empty: it reads as drawn.
std::vector<RecordedRun> RunsFromRows(std::string_view rows);

}  // namespace pelik::experiment
