#include "experiment/settings_check.h"

#include "experiment/csv_rows.h"
#include "experiment/space_measures.h"

namespace pelik::experiment {

std::string PlanProblem(const ExperimentSettings& settings, std::int32_t firstRun, const SettingWords& words)
{
    const std::int64_t runs = settings.Plan(0).RunCount();
    if (runs > MaxRunCount)
        return "the " + words.batch + " would hold more than " + std::to_string(MaxRunCount) + " runs";
    if (firstRun >= runs)
        return words.name("first-run") + " " + std::to_string(firstRun) + " lies past the last run, " +
               std::to_string(runs - 1);
    return {};
}

std::string SweptBesidePoints(const ExperimentSettings& settings, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (settings.values[k].size() > 1)
            return words.name(Parameters[k].option) + " takes one value with " + words.name("points");
    }
    return {};
}

std::string GivenBesidePoints(const ExperimentSettings& settings, const PointList& list,
                              std::string_view points, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (settings.given[k] && list.named[k])
            return std::string(points) + " names " + ParameterColumn(Parameters[k]) + ", so " +
                   words.name(Parameters[k].option) + " cannot be used with it";
    }
    return {};
}

std::string SavedStateProblem(const ExperimentSettings& settings, bool seedGiven, bool pointsGiven,
                              std::int32_t firstRun, const SettingWords& words)
{
    if (firstRun != 0 || settings.Plan(0).RunCount() != 1) return "a saved state starts one run, not a batch";
    const std::string holds = "a saved state holds its ";
    if (seedGiven) return holds + "run's seed, so " + words.name("seed") + " cannot be used with it";
    if (pointsGiven) return holds + "parameters, so " + words.name("points") + " cannot be used with it";
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (settings.given[k])
            return holds + "parameters, so " + words.name(Parameters[k].option) + " cannot be used with it";
    }
    return {};
}

std::string MeasuresProblem(const ExperimentSettings& settings, std::int32_t width, std::int32_t height,
                            const SettingWords& words)
{
    const Recording& recording = settings.recording;
    if (const auto transient = recording.transient) {
        if (*transient < 0)
            return words.name("transient") + " must not be negative, got " + std::to_string(*transient);
        if (*transient >= recording.generations)
            return words.name("transient") + " " + std::to_string(*transient) +
                   " leaves nothing of the run to measure: it must be shorter than " +
                   words.name("generations") + " " + std::to_string(recording.generations);
    }
    if (recording.maxDistance)
        return MaxDistanceProblem(words.name("max-distance"), *recording.maxDistance, width, height);
    return {};
}

}  // namespace pelik::experiment
