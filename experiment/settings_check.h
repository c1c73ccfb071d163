#pragma once

// What the settings of an experiment cannot be, as a whole: the one check
// of them, with one set of messages, that the runner and Python both make.
// A front end names the settings as its users write them ("--runs" on a
// command line, "runs" in a call).

#include "experiment/experiment_settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelik::experiment {

struct SettingWords {
    // An option of the table, by its name ("first-run"), as the user writes it.
    std::function<std::string(std::string_view option)> name;
    std::string batch;  // what the front end calls many runs: "batch", "sweep"
};

// More runs than a run number counts, or a first run past the last; "" when
// the plan fits.
std::string PlanProblem(const ExperimentSettings& settings, std::int32_t firstRun, const SettingWords& words);

// A parameter swept beside listed points, which set their parameters point
// by point; "" when none is.
std::string SweptBesidePoints(const ExperimentSettings& settings, const SettingWords& words);

// A parameter given as an option that the points (`points`: how to name
// them, "the points file 'p.csv'") set too; "" when none is.
std::string GivenBesidePoints(const ExperimentSettings& settings, const PointList& list,
                              std::string_view points, const SettingWords& words);

// An ocean drawn by hand has one size: the width and the height take one
// value each beside it; "" when they do.
std::string DrawnSizeProblem(const ExperimentSettings& settings, const SettingWords& words);

// Sides outside what an ocean may have, or an ocean of the plan too large
// for this machine (the largest of them, with the memory it needs beside
// what there is); "" when every ocean can be made.
std::string SizeProblem(const ExperimentSettings& settings, const SettingWords& words);

// What a saved state, which brings its run's seed and parameters, cannot be
// given with: a batch, a seed, points, a parameter; "" when it fits.
std::string SavedStateProblem(const ExperimentSettings& settings, bool seedGiven, bool pointsGiven,
                              std::int32_t firstRun, const SettingWords& words);

// A transient that leaves no generation of the run to measure, or a
// distance bound of the pair correlation beyond half of the plan's
// smallest ocean; "" when both fit.
std::string MeasuresProblem(const ExperimentSettings& settings, const SettingWords& words);

}  // namespace pelik::experiment
