#pragma once

// What a command line or a Python call asks an experiment for, before its
// first seed is known: each parameter's values, the repetitions of each
// point, and how every run is recorded. The defaults are one run of the
// default parameters, recorded as Recording's defaults say.

#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"
#include "sim/parameter_table.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelik::experiment {

using ParameterValues = std::array<std::vector<std::int32_t>, Parameters.size()>;

// Each parameter at its default, alone.
ParameterValues DefaultParameterValues();

struct ExperimentSettings {
    // In the order of the parameter table; a parameter not swept holds one value.
    ParameterValues values = DefaultParameterValues();
    std::array<bool, Parameters.size()> given{};  // set by the caller rather than defaulted
    // The points one by one, in place of the combinations of `values`;
    // the parameters they name then hold no value of their own.
    std::shared_ptr<const PointList> points{};
    std::int32_t runs = SweepPlan{}.repetitions;  // repetitions of each point
    Recording recording{};

    // The first value of every parameter: all of them, unless swept.
    SimParams Params() const;
    SweepPlan Plan(std::uint32_t firstSeed) const;
};

}  // namespace pelik::experiment
