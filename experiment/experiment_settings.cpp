/*
 * Keeps every parameter's values as a list: a plan takes the lists whole, a single parameter set
 * only their fronts.
 */
#include "experiment/experiment_settings.h"

namespace pelik::experiment {

ParameterValues DefaultParameterValues()
{
    ParameterValues values;
    for (std::size_t k = 0; k < Parameters.size(); ++k) values[k] = {Parameters[k].Default()};
    return values;
}

SimParams ExperimentSettings::Params() const
{
    SimParams params;
    // front() needs a value in each list.
    for (std::size_t k = 0; k < Parameters.size(); ++k) params.*Parameters[k].field = values[k].front();
    return params;
}

SweepPlan ExperimentSettings::Plan(std::uint32_t firstSeed) const
{
    return {values, runs, firstSeed, points};
}

}  // namespace pelik::experiment
