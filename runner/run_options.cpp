#include "runner/run_options.h"

#include "experiment/option_table.h"
#include "experiment/picture_scale.h"
#include "experiment/settings_check.h"
#include "experiment/sweep_values.h"
#include "sim/parameter_table.h"
#include "text/quoted.h"
#include "text/seed_text.h"
#include "text/strict_decimal.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

using experiment::FindOption;
using experiment::OptionRow;
using experiment::OptionTable;

// Stores one option's value, `name` being the option as the user wrote it
// ("--runs" on the command line, "runs" in a file); returns what is wrong
// with the value, or "" when it fits.
using ValueSetter = std::string (*)(RunOptions&, std::string_view name, std::string_view value);

std::string NotInt32(std::string_view name, std::string_view value) { return Int32Problem(name, value); }

std::string SetSeed(RunOptions& options, std::string_view name, std::string_view value)
{
    options.seed = ParseSeed(value);
    if (options.seed) return {};
    return SeedProblem(name, value);
}

std::string SetGenerations(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < 0) return std::string(name) + " must not be negative, got " + Quoted(value);
    options.recording.generations = *number;
    return {};
}

// One value, a list or a range: every parameter can be swept.
std::string SetParameter(RunOptions& options, std::string_view name, std::string_view value)
{
    experiment::SweepValues parsed = experiment::ParseSweepValues(value);
    if (!parsed.error.empty()) return std::string(name) + ": " + parsed.error;
    const std::string_view option = name.starts_with("--") ? name.substr(2) : name;
    const auto index = static_cast<std::size_t>(
        std::ranges::find(Parameters, option, &ParameterInfo::option) - Parameters.begin());
    options.values[index] = std::move(parsed.values);
    options.given[index] = true;
    return {};
}

// --runs and --jobs count things to do, so they start at 1.
std::string ReadCount(std::int32_t& count, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < 1) return std::string(name) + " must be at least 1, got " + Quoted(value);
    // Written only once the value has passed both checks, so a refused one leaves the caller's
    // count as it was.
    count = *number;
    return {};
}

std::string SetRuns(RunOptions& options, std::string_view name, std::string_view value)
{
    return ReadCount(options.runs, name, value);
}

std::string SetJobs(RunOptions& options, std::string_view name, std::string_view value)
{
    std::int32_t threads = 0;
    std::string problem = ReadCount(threads, name, value);
    if (problem.empty()) options.threads = threads;
    return problem;
}

std::string SetEvery(RunOptions& options, std::string_view name, std::string_view value)
{
    return ReadCount(options.recording.every, name, value);
}

std::string SetFirstRun(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < 0) return std::string(name) + " must not be negative, got " + Quoted(value);
    options.firstRun = *number;
    return {};
}

std::string SetStop(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto stop = experiment::StopWhenNamed(value);
    if (!stop) return std::string(name) + " takes " + experiment::StopWordList() + ", got " + Quoted(value);
    options.recording.stop = *stop;
    return {};
}

std::string SetTransient(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < 0) return std::string(name) + " must not be negative, got " + Quoted(value);
    options.recording.transient = *number;
    return {};
}

std::string SetMaxDistance(RunOptions& options, std::string_view name, std::string_view value)
{
    std::int32_t bound = 0;
    std::string problem = ReadCount(bound, name, value);
    if (problem.empty()) options.recording.maxDistance = bound;
    return problem;
}

std::string SetScale(RunOptions& options, std::string_view name, std::string_view value)
{
    using experiment::MaxPictureScale;
    using experiment::MinPictureScale;
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < MinPictureScale || *number > MaxPictureScale)
        return std::string(name) + " must be " + std::to_string(MinPictureScale) + ".." +
               std::to_string(MaxPictureScale) + ", got " + Quoted(value);
    options.scale = *number;
    return {};
}

std::string SetCellPixels(RunOptions& options, std::string_view name, std::string_view value)
{
    using experiment::MaxCellPixels;
    using experiment::MinCellPixels;
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < MinCellPixels || *number > MaxCellPixels)
        return std::string(name) + " must be " + std::to_string(MinCellPixels) + ".." +
               std::to_string(MaxCellPixels) + ", got " + Quoted(value);
    options.cellPixels = *number;
    return {};
}

template <std::optional<std::string> RunOptions::*Field>
std::string SetOptionalPath(RunOptions& options, std::string_view, std::string_view value)
{
    options.*Field = std::string(value);
    return {};
}

std::string SetCsvPath(RunOptions& options, std::string_view, std::string_view value)
{
    options.csvPath = value;
    return {};
}

// The file is read before all the other options, by ParseOptions.
std::string SetNothing(RunOptions&, std::string_view, std::string_view) { return {}; }

// Where each option's value goes in RunOptions; the option table has the
// rest of what there is to know of it. Options without a value have none.
struct Setter {
    std::string_view name;
    ValueSetter set;
};

constexpr Setter Setters[] = {
    {"seed", SetSeed},
    {"generations", SetGenerations},
    {"runs", SetRuns},
    {"first-run", SetFirstRun},
    {"jobs", SetJobs},
    {"every", SetEvery},
    {"stop-when", SetStop},
    {"transient", SetTransient},
    {"max-distance", SetMaxDistance},
    {"load-state", SetOptionalPath<&RunOptions::loadStatePath>},
    {"points", SetOptionalPath<&RunOptions::pointsPath>},
    {"point-summary", SetOptionalPath<&RunOptions::pointSummaryPath>},
    {"point-curves", SetOptionalPath<&RunOptions::pointCurvesPath>},
    {"spatial", SetOptionalPath<&RunOptions::spatialPath>},
    {"csv", SetCsvPath},
    {"summary", SetOptionalPath<&RunOptions::summaryPath>},
    {"dump", SetOptionalPath<&RunOptions::dumpPath>},
    {"svg", SetOptionalPath<&RunOptions::svgPath>},
    {"phase-svg", SetOptionalPath<&RunOptions::phaseSvgPath>},
    {"png", SetOptionalPath<&RunOptions::pngPath>},
    {"save-state", SetOptionalPath<&RunOptions::saveStatePath>},
    {"gif", SetOptionalPath<&RunOptions::gifPath>},
    {"frames", SetOptionalPath<&RunOptions::framesPath>},
    {"scale", SetScale},
    {"cell-pixels", SetCellPixels},
    {"experiment", SetNothing},
    {"write-experiment", SetOptionalPath<&RunOptions::writeExperimentPath>},
};

ValueSetter SetterOf(const OptionRow& option)
{
    for (const Setter& setter : Setters) {
        if (setter.name == option.name) return setter.set;
    }
    if (std::ranges::find(Parameters, option.name, &ParameterInfo::option) != Parameters.end())
        return SetParameter;
    return nullptr;
}

ParsedOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Stores the value, checked by the option's own reading, and keeps it
// among the options read; `name` is the option as the user wrote it.
std::string Apply(RunOptions& options, const OptionRow& option, std::string_view name, OptionValue value)
{
    std::string problem = SetterOf(option)(options, name, value.text);
    if (problem.empty()) options.read.push_back(std::move(value));
    return problem;
}

bool StopsTheReading(std::string_view word) { return word == "--help" || word == "--version"; }

// The last --experiment before any --help or --version, which stop the
// reading before a file could be refused. Each option is stepped over with
// its value, if it takes one, as the reading below steps over it.
std::optional<std::string_view> ExperimentNamed(std::span<const std::string_view> args)
{
    std::optional<std::string_view> path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (StopsTheReading(args[i])) return std::nullopt;
        const OptionRow* option = FindOption(args[i]);
        if (option == nullptr || !args[i].starts_with("--") || !option->TakesValue()) continue;
        if (option->name == "experiment" && i + 1 < args.size()) path = args[i + 1];
        ++i;
    }
    return path;
}

// The file's options go through the options' own reading, each named as
// its key, so a value is checked, and described, in one place.
ParsedOptions ReadExperiment(RunOptions& options, const std::string& path,
                             const std::function<bool()>& stopped)
{
    experiment::ReadExperiment file = experiment::ReadExperimentFile(path, stopped);
    for (OptionValue& value : file.options) {
        const std::string name = value.name;
        const std::int64_t line = value.line;
        std::string problem = Apply(options, *FindOption(name), name, std::move(value));
        if (!problem.empty()) return Failure(experiment::FileLine(path, line) + problem);
    }
    return {std::nullopt, std::move(file.problem), file.stopped};
}

// "--runs 5", "a sweep of 6 points", "--first-run 3": what makes a
// command line more than one run.
std::string ManyRunsBy(const RunOptions& options)
{
    // A sweep is named ahead of --runs when both apply: 6 points with --runs 5 are described as "a
    // sweep of 6 points".
    const std::int64_t points = options.Plan(0).PointCount();
    if (points > 1) return "a sweep of " + std::to_string(points) + " points";
    if (options.runs > 1) return "--runs " + std::to_string(options.runs);
    return "--first-run " + std::to_string(options.firstRun);
}

// A points file sets its parameters point by point; the others keep one
// value each, so that every point is a point of the file.
std::string PointsConflict(const RunOptions& options)
{
    return experiment::SweptBesidePoints(options, CommandLineWords());
}

// The ocean the measures look at. Every run's ocean is OceanSize square
// for now; a plan of oceans of several sizes would check the smallest.
std::string MeasuresConflict(const RunOptions& options)
{
    return experiment::MeasuresProblem(options, CommandLineWords());
}

}  // namespace

const experiment::SettingWords& CommandLineWords()
{
    static const experiment::SettingWords words{
        [](std::string_view option) { return "--" + std::string(option); }, "batch"};
    return words;
}

std::string OptionsConflict(const RunOptions& options)
{
    if (options.help || options.version) return {};
    if (std::string problem = experiment::PlanProblem(options, options.firstRun, CommandLineWords());
        !problem.empty())
        return problem;
    if (std::string problem = experiment::SizeProblem(options, CommandLineWords()); !problem.empty())
        return problem;
    if (options.IsSingleRun()) return {};
    for (const OptionRow& option : OptionTable()) {
        if (option.oneOcean &&
            std::ranges::find(options.read, option.name, &OptionValue::name) != options.read.end())
            return option.Flag() + " shows one ocean, so it cannot be used with " + ManyRunsBy(options);
    }
    return {};
}

// Counts the whole batch, not what is left of it: 30 runs continued at run 29 compute one ocean,
// yet still are not a single run.
bool RunOptions::IsSingleRun() const { return firstRun == 0 && Plan(0).RunCount() == 1; }

ParsedOptions ParseOptions(std::span<const std::string_view> args, const std::function<bool()>& stopped)
{
    RunOptions options;
    if (const auto path = ExperimentNamed(args)) {
        ParsedOptions read = ReadExperiment(options, std::string(*path), stopped);
        if (!read.error.empty()) return read;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (StopsTheReading(args[i])) {
            (args[i] == "--help" ? options.help : options.version) = true;
            break;
        }
        const OptionRow* option = args[i].starts_with("--") ? FindOption(args[i]) : nullptr;
        if (option == nullptr) return Failure("unknown option " + Quoted(args[i]));
        if (!option->TakesValue()) {
            options.resume = true;
            continue;
        }
        if (i + 1 == args.size()) return Failure("option " + option->Flag() + " needs a value");
        const std::string_view value = args[++i];
        std::string problem =
            Apply(options, *option, args[i - 1], {std::string(option->name), std::string(value)});
        if (!problem.empty()) return Failure(std::move(problem));
    }
    std::string problem = options.pointsPath && !options.help && !options.version ? PointsConflict(options)
                                                                                  : OptionsConflict(options);
    if (problem.empty() && !options.help && !options.version) problem = MeasuresConflict(options);
    if (!problem.empty()) return Failure(std::move(problem));
    return {std::move(options), {}};
}

std::vector<OptionValue> OptionsInForce(const RunOptions& options)
{
    std::vector<OptionValue> inForce;
    for (const OptionRow& option : OptionTable()) {
        const auto last =
            std::ranges::find(options.read.rbegin(), options.read.rend(), option.name, &OptionValue::name);
        if (last != options.read.rend()) inForce.push_back(*last);
    }
    return inForce;
}

}  // namespace pelik::runner
