#pragma once

// The time measures of one run (time_measures.h), computed from the counts
// of its generations after the transient. A front end that writes them
// gives MeasureTime to its recording.

#include "experiment/time_measures.h"

#include <span>

namespace pelik::experiment {

// For each kind that still lives at the first of the counts: the mean and
// the sample standard deviation of its counts, their ratio, and the peak of
// the periodogram (spectrum.h); the sharks' lag behind the fish where both
// live and swing. Nothing for fewer than LeastMeasuredGenerations counts.
TimeMeasures MeasureTime(std::span<const PopulationCount> late);

}  // namespace pelik::experiment
