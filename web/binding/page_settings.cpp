#include "web/binding/page_settings.h"

#include "experiment/experiment_settings.h"
#include "experiment/ocean_file.h"
#include "experiment/settings_check.h"
#include "experiment/sweep_values.h"
#include "experiment/world_state.h"
#include "sim/parameter_table.h"
#include "text/quoted.h"
#include "text/seed_text.h"
#include "text/strict_decimal.h"

#include <algorithm>

namespace pelik::web {
namespace {

using emscripten::val;

std::string Field(const val& form, const std::string& name) { return form[name].as<std::string>(); }

// A count of things to do or to record starts at `least`.
std::string ReadCount(const val& form, const std::string& name, std::int32_t least, std::int32_t& count)
{
    const std::string text = Field(form, name);
    const auto number = ParseInt32(text);
    if (!number) return Int32Problem(name, text);
    if (*number < least)
        return name + (least == 0 ? " must not be negative" : " must be at least " + std::to_string(least)) +
               ", got " + Quoted(text);
    count = *number;
    return {};
}

std::string ReadRecording(const val& form, experiment::Recording& recording)
{
    std::string problem = ReadCount(form, "generations", 0, recording.generations);
    if (problem.empty()) problem = ReadCount(form, "every", 1, recording.every);
    if (!problem.empty()) return problem;
    const std::string word = Field(form, "stop-when");
    const auto stop = experiment::StopWhenNamed(word);
    if (!stop) return "stop-when takes " + experiment::StopWordList() + ", got " + Quoted(word);
    recording.stop = *stop;
    return {};
}

const experiment::SettingWords Words{[](std::string_view option) { return std::string(option); },
                                     "experiment"};

// The parameters' values and the runs as the runner's options take them,
// checked as a whole by the core's checks of a plan; an ocean drawn by hand
// has one size.
std::string ReadPlan(const val& form, bool drawn, experiment::ExperimentSettings& settings,
                     experiment::SweepPlan& plan)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        const std::string name(Parameters[k].option);
        experiment::SweepValues parsed = experiment::ParseSweepValues(Field(form, name));
        if (!parsed.error.empty()) return name + ": " + parsed.error;
        settings.values[k] = std::move(parsed.values);
        settings.given[k] = true;
    }
    if (std::string problem = ReadCount(form, "runs", 1, settings.runs); !problem.empty()) return problem;
    std::string problem = experiment::PlanProblem(settings, 0, Words);
    if (problem.empty()) problem = experiment::SizeProblem(settings, Words);
    if (problem.empty() && drawn) problem = experiment::DrawnSizeProblem(settings, Words);
    if (!problem.empty()) return problem;
    const std::string seed = Field(form, "seed");
    const auto first = ParseSeed(seed);
    if (!first) return SeedProblem("seed", seed);
    plan = settings.Plan(*first);
    return {};
}

// Every row a run can record: its first generation, each multiple of
// `every` and its last.
std::int64_t MostRows(const experiment::Experiment& experiment)
{
    const experiment::Recording& recording = experiment.recording;
    return experiment.plan.RunCount() * (recording.generations / recording.every + 2);
}

std::string TooMany(const experiment::Experiment& experiment)
{
    const std::int64_t rows = MostRows(experiment);
    if (rows <= MostPageRows) return {};
    return "up to " + std::to_string(rows) + " rows is more than the page holds (" +
           std::to_string(MostPageRows) + "); planet-pelik-sim runs it with the experiment file";
}

std::string StartText(const val& start) { return start["text"].as<std::string>(); }

// The start file read as the runner reads --load-state: a state brings its
// parameters and seed, and continues in one run; the cells of a drawn ocean
// are placed in an ocean of the plan's size.
std::string ReadStart(const val& start, OceanSize size, PageSettings& settings)
{
    if (start.isNull()) return {};
    experiment::LoadedOcean ocean =
        experiment::OceanOfText(StartText(start), start["name"].as<std::string>(), size);
    if (!ocean.problem.empty()) return ocean.problem;
    if (ocean.saved.world) {
        settings.experiment.plan = experiment::SweepPlan::Single(ocean.saved.world->params, ocean.saved.seed);
        settings.saved = std::move(ocean.saved.world);
    }
    settings.experiment.drawnOcean = std::move(ocean.drawn);
    return {};
}

}  // namespace

PageSettings ReadPageSettings(const val& form)
{
    PageSettings settings;
    std::string& problem = settings.problem;
    problem = ReadRecording(form, settings.experiment.recording);
    const val start = form["start"];
    // A saved state brings its parameters and seed, whatever the form says.
    const bool saved = !start.isNull() && experiment::OpensState(StartText(start));
    experiment::ExperimentSettings plan;
    if (problem.empty() && !saved) problem = ReadPlan(form, !start.isNull(), plan, settings.experiment.plan);
    if (problem.empty()) problem = ReadStart(start, plan.Params().Size(), settings);
    if (problem.empty()) problem = TooMany(settings.experiment);
    return settings;
}

}  // namespace pelik::web
