#include "runner/run_options.h"

#include "experiment/sweep_values.h"
#include "runner/picture_scale.h"
#include "sim/parameter_table.h"
#include "text/quoted.h"
#include "text/seed_text.h"
#include "text/strict_decimal.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

struct OptionEntry;

// Stores one option's value; returns what is wrong with it, or "" when it fits.
using ValueSetter = std::string (*)(RunOptions&, const OptionEntry&, std::string_view value);

struct OptionEntry {
    std::string name;
    ValueSetter set;
    const ParameterInfo* parameter = nullptr;  // for the parameter options
    // In an experiment file; an option that takes a path is the default, so
    // that a file names its outputs and inputs beside itself.
    ValueKind kind = ValueKind::Path;
};

std::string NotInt32(std::string_view name, std::string_view value) { return Int32Problem(name, value); }

std::string SetSeed(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    options.seed = ParseSeed(value);
    if (options.seed) return {};
    return SeedProblem(option.name, value);
}

std::string SetGenerations(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(option.name, value);
    if (*number < 0) return option.name + " must not be negative, got " + Quoted(value);
    options.recording.generations = *number;
    return {};
}

// One value, a list or a range: every parameter can be swept.
std::string SetParameter(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    experiment::SweepValues parsed = experiment::ParseSweepValues(value);
    if (!parsed.error.empty()) return option.name + ": " + parsed.error;
    const auto index = static_cast<std::size_t>(option.parameter - Parameters.data());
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
    count = *number;
    return {};
}

std::string SetRuns(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    return ReadCount(options.runs, option.name, value);
}

std::string SetJobs(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    std::int32_t threads = 0;
    std::string problem = ReadCount(threads, option.name, value);
    if (problem.empty()) options.threads = threads;
    return problem;
}

std::string SetEvery(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    return ReadCount(options.recording.every, option.name, value);
}

std::string SetFirstRun(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(option.name, value);
    if (*number < 0) return option.name + " must not be negative, got " + Quoted(value);
    options.firstRun = *number;
    return {};
}

std::string SetStop(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto stop = experiment::StopWhenNamed(value);
    if (!stop) return option.name + " takes " + experiment::StopWordList() + ", got " + Quoted(value);
    options.recording.stop = *stop;
    return {};
}

std::string SetScale(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(option.name, value);
    if (*number < MinPictureScale || *number > MaxPictureScale)
        return option.name + " must be " + std::to_string(MinPictureScale) + ".." +
               std::to_string(MaxPictureScale) + ", got " + Quoted(value);
    options.scale = *number;
    return {};
}

template <std::optional<std::string> RunOptions::*Field>
std::string SetOptionalPath(RunOptions& options, const OptionEntry&, std::string_view value)
{
    options.*Field = std::string(value);
    return {};
}

std::string SetCsvPath(RunOptions& options, const OptionEntry&, std::string_view value)
{
    options.csvPath = value;
    return {};
}

// The file is read before all the other options, by ParseOptions.
std::string SetNothing(RunOptions&, const OptionEntry&, std::string_view) { return {}; }

// Every option but --help: the run's own, then one per parameter, then the
// outputs.
std::vector<OptionEntry> MakeOptionTable()
{
    constexpr ValueKind Number = ValueKind::Number;
    std::vector<OptionEntry> table{{"--seed", SetSeed, nullptr, Number},
                                   {"--generations", SetGenerations, nullptr, Number}};
    for (const ParameterInfo& parameter : Parameters) {
        table.push_back({"--" + std::string(parameter.option), SetParameter, &parameter, ValueKind::Values});
    }
    table.insert(table.end(), {
                                  {"--runs", SetRuns, nullptr, Number},
                                  {"--first-run", SetFirstRun, nullptr, Number},
                                  {"--jobs", SetJobs, nullptr, Number},
                                  {"--every", SetEvery, nullptr, Number},
                                  {"--stop-when", SetStop, nullptr, ValueKind::Word},
                                  {"--load-state", SetOptionalPath<&RunOptions::loadStatePath>},
                                  {"--points", SetOptionalPath<&RunOptions::pointsPath>},
                                  {"--point-summary", SetOptionalPath<&RunOptions::pointSummaryPath>},
                                  {"--csv", SetCsvPath},
                                  {"--summary", SetOptionalPath<&RunOptions::summaryPath>},
                                  {"--dump", SetOptionalPath<&RunOptions::dumpPath>},
                                  {"--svg", SetOptionalPath<&RunOptions::svgPath>},
                                  {"--phase-svg", SetOptionalPath<&RunOptions::phaseSvgPath>},
                                  {"--png", SetOptionalPath<&RunOptions::pngPath>},
                                  {"--save-state", SetOptionalPath<&RunOptions::saveStatePath>},
                                  {"--gif", SetOptionalPath<&RunOptions::gifPath>},
                                  {"--frames", SetOptionalPath<&RunOptions::framesPath>},
                                  {"--scale", SetScale},
                                  {"--experiment", SetNothing, nullptr, ValueKind::CommandLineOnly},
                                  {"--write-experiment", SetOptionalPath<&RunOptions::writeExperimentPath>,
                                   nullptr, ValueKind::CommandLineOnly},
                              });
    return table;
}

const std::vector<OptionEntry>& OptionTable()
{
    static const std::vector<OptionEntry> table = MakeOptionTable();
    return table;
}

const OptionEntry* FindOption(std::string_view name)
{
    const auto found = std::ranges::find(OptionTable(), name, &OptionEntry::name);
    return found == OptionTable().end() ? nullptr : &*found;
}

ParsedOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Stores the value and keeps it among the options read.
std::string Apply(RunOptions& options, const OptionEntry& entry, OptionValue value)
{
    std::string problem = entry.set(options, entry, value.text);
    if (problem.empty()) options.read.push_back(std::move(value));
    return problem;
}

// The last --experiment before any --help or --version, which stop the
// reading before a file could be refused.
std::optional<std::string_view> ExperimentNamed(std::span<const std::string_view> args)
{
    std::optional<std::string_view> path;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] == "--help" || args[i] == "--version") return std::nullopt;
        if (args[i] == "--experiment" && i + 1 < args.size()) path = args[i + 1];
    }
    return path;
}

// The file's options go through the options' own reading, each named as
// its key, so a value is checked, and described, in one place.
std::string ReadExperiment(RunOptions& options, const std::string& path)
{
    return ReadExperimentFile(path, OptionKind, [&options](OptionValue value) {
        OptionEntry named = *FindOption("--" + value.name);
        named.name = value.name;
        return Apply(options, named, std::move(value));
    });
}

// "--runs 5", "a sweep of 6 points", "--first-run 3": what makes a
// command line more than one run.
std::string ManyRunsBy(const RunOptions& options)
{
    const std::int64_t points = options.Plan(0).PointCount();
    if (points > 1) return "a sweep of " + std::to_string(points) + " points";
    if (options.runs > 1) return "--runs " + std::to_string(options.runs);
    return "--first-run " + std::to_string(options.firstRun);
}

// A points file sets its parameters point by point; the others keep one
// value each, so that every point is a point of the file.
std::string PointsConflict(const RunOptions& options)
{
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (options.values[k].size() > 1)
            return "--" + std::string(Parameters[k].option) + " takes one value with --points";
    }
    return {};
}

}  // namespace

std::string OptionsConflict(const RunOptions& options)
{
    if (options.help || options.version) return {};
    const std::int64_t runs = options.Plan(0).RunCount();
    if (runs > experiment::MaxRunCount)
        return "the batch would hold more than " + std::to_string(experiment::MaxRunCount) + " runs";
    if (options.firstRun >= runs)
        return "--first-run " + std::to_string(options.firstRun) + " lies past the last run, " +
               std::to_string(runs - 1);
    if (options.IsSingleRun()) return {};
    for (const auto& [name, path] :
         {std::pair{"--dump", &options.dumpPath}, std::pair{"--png", &options.pngPath},
          std::pair{"--save-state", &options.saveStatePath}, std::pair{"--gif", &options.gifPath},
          std::pair{"--frames", &options.framesPath}}) {
        if (*path)
            return std::string(name) + " shows one ocean, so it cannot be used with " + ManyRunsBy(options);
    }
    return {};
}

bool RunOptions::IsSingleRun() const { return firstRun == 0 && Plan(0).RunCount() == 1; }

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    RunOptions options;
    if (const auto path = ExperimentNamed(args)) {
        if (std::string problem = ReadExperiment(options, std::string(*path)); !problem.empty())
            return Failure(std::move(problem));
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "--version") {
            (args[i] == "--help" ? options.help : options.version) = true;
            break;
        }
        // The one option without a value.
        if (args[i] == ResumeOption) {
            options.resume = true;
            continue;
        }
        const OptionEntry* entry = FindOption(args[i]);
        if (entry == nullptr) return Failure("unknown option " + Quoted(args[i]));
        if (i + 1 == args.size()) return Failure("option " + entry->name + " needs a value");
        const std::string_view value = args[++i];
        std::string problem = Apply(options, *entry, {entry->name.substr(2), std::string(value)});
        if (!problem.empty()) return Failure(std::move(problem));
    }
    std::string problem = options.pointsPath && !options.help && !options.version ? PointsConflict(options)
                                                                                  : OptionsConflict(options);
    if (!problem.empty()) return Failure(std::move(problem));
    return {std::move(options), {}};
}

std::optional<ValueKind> OptionKind(std::string_view name)
{
    const OptionEntry* entry = FindOption("--" + std::string(name));
    if (entry == nullptr) return std::nullopt;
    return entry->kind;
}

std::vector<std::string> OptionNames()
{
    std::vector<std::string> names;
    for (const OptionEntry& entry : OptionTable()) names.push_back(entry.name.substr(2));
    return names;
}

}  // namespace pelik::runner
