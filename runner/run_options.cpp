#include "runner/run_options.h"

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

struct OptionEntry;

// Stores one option's value; returns what is wrong with it, or "" when it fits.
using ValueSetter = std::string (*)(RunOptions&, const OptionEntry&, std::string_view value);

struct OptionEntry {
    std::string name;
    ValueSetter set;
    const ParameterInfo* parameter = nullptr;  // for the parameter options
};

std::string NotInt32(std::string_view name, std::string_view value)
{
    return std::string(name) + " needs a 32-bit integer (-2147483648..2147483647), got " + Quoted(value);
}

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

// Every option but --help: the run's own, then one per parameter, then the
// outputs.
std::vector<OptionEntry> MakeOptionTable()
{
    std::vector<OptionEntry> table{{"--seed", SetSeed}, {"--generations", SetGenerations}};
    for (const ParameterInfo& parameter : Parameters) {
        table.push_back({"--" + std::string(parameter.option), SetParameter, &parameter});
    }
    table.insert(table.end(), {
                                  {"--runs", SetRuns},
                                  {"--first-run", SetFirstRun},
                                  {"--jobs", SetJobs},
                                  {"--every", SetEvery},
                                  {"--stop-when", SetStop},
                                  {"--load-state", SetOptionalPath<&RunOptions::loadStatePath>},
                                  {"--csv", SetCsvPath},
                                  {"--summary", SetOptionalPath<&RunOptions::summaryPath>},
                                  {"--dump", SetOptionalPath<&RunOptions::dumpPath>},
                                  {"--svg", SetOptionalPath<&RunOptions::svgPath>},
                                  {"--png", SetOptionalPath<&RunOptions::pngPath>},
                                  {"--save-state", SetOptionalPath<&RunOptions::saveStatePath>},
                              });
    return table;
}

const OptionEntry* FindOption(std::string_view name)
{
    static const std::vector<OptionEntry> table = MakeOptionTable();
    const auto found = std::ranges::find(table, name, &OptionEntry::name);
    return found == table.end() ? nullptr : &*found;
}

ParsedOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

// "--runs 5", "a sweep of 6 points", "--first-run 3": what makes a
// command line more than one run.
std::string ManyRunsBy(const RunOptions& options)
{
    const std::int64_t points = options.Plan(0).PointCount();
    if (points > 1) return "a sweep of " + std::to_string(points) + " points";
    if (options.runs > 1) return "--runs " + std::to_string(options.runs);
    return "--first-run " + std::to_string(options.firstRun);
}

// What is wrong with the options as a whole, or "" when they fit together.
std::string Conflict(const RunOptions& options)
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
          std::pair{"--save-state", &options.saveStatePath}}) {
        if (*path)
            return std::string(name) + " shows one ocean, so it cannot be used with " + ManyRunsBy(options);
    }
    return {};
}

}  // namespace

bool RunOptions::IsSingleRun() const { return firstRun == 0 && Plan(0).RunCount() == 1; }

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    RunOptions options;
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
        std::string problem = entry->set(options, *entry, args[++i]);
        if (!problem.empty()) return Failure(std::move(problem));
    }
    if (std::string problem = Conflict(options); !problem.empty()) return Failure(std::move(problem));
    return {std::move(options), {}};
}

}  // namespace pelik::runner
