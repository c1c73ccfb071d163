/*
 * Checks the settings of an experiment against each other and against the limits of an ocean, each
 * check returning the first problem it meets as a sentence, or an empty string. Most checks walk
 * the parameter table, whose index k also selects the parameter's values, whether the user gave
 * it, and whether the listed points name it. Where both exist, the values of the points stand in
 * for the parameter's own when the extremes of the plan are sought. Option names in the messages
 * come from the caller's words.
 */
#include "experiment/settings_check.h"

#include "experiment/csv_rows.h"
#include "experiment/space_measures.h"
#include "sim/ocean_limits.h"

#include <algorithm>
#include <climits>

namespace pelik::experiment {

std::string PlanProblem(const ExperimentSettings& settings, std::int32_t firstRun, const SettingWords& words)
{
    const std::int64_t runs = settings.Plan(0).RunCount();
    if (runs > MaxRunCount)
        return "the " + words.batch + " would hold more than " + std::to_string(MaxRunCount) + " runs";
    // Runs are numbered from 0: with 10 runs, 9 is the last first run that passes, and 10 is
    // refused with a message naming 9.
    if (firstRun >= runs)
        return words.name("first-run") + " " + std::to_string(firstRun) + " lies past the last run, " +
               std::to_string(runs - 1);
    return {};
}

std::string SweptBesidePoints(const ExperimentSettings& settings, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // Whether there are points is not tested here, so the answer means something only to a
        // caller that has them.
        if (settings.values[k].size() > 1)
            return words.name(Parameters[k].option) + " takes one value with " + words.name("points");
    }
    return {};
}

std::string GivenBesidePoints(const ExperimentSettings& settings, const PointList& list,
                              std::string_view points, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // Both must hold: a parameter left at its default does not clash with the points, and one
        // that the points do not name may still be given as an option.
        if (settings.given[k] && list.named[k])
            return std::string(points) + " names " + ParameterColumn(Parameters[k]) + ", so " +
                   words.name(Parameters[k].option) + " cannot be used with it";
    }
    return {};
}

namespace {

bool IsSide(const ParameterInfo& parameter)
{
    // Compares addresses, not contents, so the parameter must be the table's own element; a copy
    // would never match.
    return &parameter == &WidthParameter() || &parameter == &HeightParameter();
}

enum Extremity { Least, Most };

// The least or the most a parameter takes in the plan: among its own
// values, or the listed points' when they set it.
std::int32_t Extreme(const ExperimentSettings& settings, const ParameterInfo& parameter, Extremity which)
{
    // The distance from the start of the table is the index, which again needs a reference into
    // Parameters itself.
    const auto k = static_cast<std::size_t>(&parameter - Parameters.data());
    std::vector<std::int32_t> values = settings.values[k];
    if (settings.points && settings.points->named[k]) {
        // The points replace the parameter's own values rather than join them, so a default that
        // no run uses cannot become the extreme.
        values.clear();
        for (const SimParams& point : settings.points->points) values.push_back(point.*parameter.field);
    }
    // The iterator is dereferenced unchecked, so there must be at least one value, or one point
    // when the points name the parameter.
    return which == Least ? *std::ranges::min_element(values) : *std::ranges::max_element(values);
}

std::string OutOfRange(const ParameterInfo& parameter, std::int32_t value, const SettingWords& words)
{
    return words.name(parameter.option) + " takes " + std::to_string(parameter.least) + ".." +
           std::to_string(parameter.most) + ", got " + std::to_string(value);
}

}  // namespace

std::string DrawnSizeProblem(const ExperimentSettings& settings, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // A parameter named by the points counts as swept even when there is one point or all of
        // them agree.
        const bool swept = settings.values[k].size() > 1 || (settings.points && settings.points->named[k]);
        if (IsSide(Parameters[k]) && swept)
            return "an ocean drawn by hand has one size, so " + words.name(Parameters[k].option) +
                   " takes one value with " + words.name("load-state");
    }
    return {};
}

std::string SizeProblem(const ExperimentSettings& settings, const SettingWords& words)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        const ParameterInfo& parameter = Parameters[k];
        if (parameter.TakesEveryValue()) continue;
        // The parameter's own values are tested even when the points override them, and the
        // points' values after them.
        for (const std::int32_t value : settings.values[k]) {
            if (value < parameter.least || value > parameter.most) return OutOfRange(parameter, value, words);
        }
        if (!settings.points || !settings.points->named[k]) continue;
        for (const SimParams& point : settings.points->points) {
            const std::int32_t value = point.*parameter.field;
            if (value < parameter.least || value > parameter.most) return OutOfRange(parameter, value, words);
        }
    }
    // The two maxima are taken separately: widths 100 and 200 with heights 50 and 300 are checked
    // as 200 x 300. The ranges were tested first, so a side out of range gets the message that
    // names its option.
    const OceanSize largest{Extreme(settings, WidthParameter(), Most),
                            Extreme(settings, HeightParameter(), Most)};
    return OceanSizeProblem(largest).value_or("");
}

std::string SavedStateProblem(const ExperimentSettings& settings, bool seedGiven, bool pointsGiven,
                              std::int32_t firstRun, const SettingWords& words)
{
    // The batch is ruled out before anything else, so the later messages can speak of the one run
    // the state holds.
    if (firstRun != 0 || settings.Plan(0).RunCount() != 1) return "a saved state starts one run, not a batch";
    const std::string holds = "a saved state holds its ";
    if (seedGiven) return holds + "run's seed, so " + words.name("seed") + " cannot be used with it";
    if (pointsGiven) return holds + "parameters, so " + words.name("points") + " cannot be used with it";
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // Looks at what the user gave, not at the values, because defaults fill those in without
        // clashing with the state.
        if (settings.given[k])
            return holds + "parameters, so " + words.name(Parameters[k].option) + " cannot be used with it";
    }
    return {};
}

std::string MeasuresProblem(const ExperimentSettings& settings, const SettingWords& words)
{
    // The smallest sides decide, since a distance must fit every ocean of the plan: with widths 64
    // and 40 and a height of 50, the bound is 40 / 2 = 20.
    const std::int32_t width = Extreme(settings, WidthParameter(), Least);
    const std::int32_t height = Extreme(settings, HeightParameter(), Least);
    const Recording& recording = settings.recording;
    if (const auto transient = recording.transient) {
        if (*transient < 0)
            return words.name("transient") + " must not be negative, got " + std::to_string(*transient);
        // With 100 generations a transient of 99 passes and 100 is refused. An absent one is not
        // checked, as the default is a quarter of the generations.
        if (*transient >= recording.generations)
            return words.name("transient") + " " + std::to_string(*transient) +
                   " leaves nothing of the run to measure: it must be shorter than " +
                   words.name("generations") + " " + std::to_string(recording.generations);
    }
    // Only a distance the user asked for can be refused; the default is cut to fit each ocean when
    // it is measured.
    if (recording.maxDistance)
        return MaxDistanceProblem(words.name("max-distance"), *recording.maxDistance, width, height);
    return {};
}

}  // namespace pelik::experiment
