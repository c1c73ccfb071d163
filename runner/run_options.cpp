#include "runner/run_options.h"

#include "runner/strict_decimal.h"
#include "sim/parameter_table.h"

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

// Appending rather than "'" + text + "'", which trips a false -Wrestrict in
// GCC 12's optimised builds.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

std::string NotInt32(std::string_view name, std::string_view value)
{
    return std::string(name) + " needs a 32-bit integer (-2147483648..2147483647), got " + Quoted(value);
}

std::string SetSeed(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    options.seed = ParseUint32(value);
    if (options.seed) return {};
    return option.name + " needs an integer in 0..4294967295, got " + Quoted(value);
}

std::string SetGenerations(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(option.name, value);
    if (*number < 0) return option.name + " must not be negative, got " + Quoted(value);
    options.generations = *number;
    return {};
}

std::string SetParameter(RunOptions& options, const OptionEntry& option, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(option.name, value);
    options.params.*option.parameter->field = *number;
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
    std::int32_t jobs = 0;
    std::string problem = ReadCount(jobs, option.name, value);
    if (problem.empty()) options.jobs = jobs;
    return problem;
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
                                  {"--csv", SetCsvPath},
                                  {"--dump", SetOptionalPath<&RunOptions::dumpPath>},
                                  {"--runs", SetRuns},
                                  {"--jobs", SetJobs},
                                  {"--svg", SetOptionalPath<&RunOptions::svgPath>},
                                  {"--png", SetOptionalPath<&RunOptions::pngPath>},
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

// What is wrong with the options as a whole, or "" when they fit together.
std::string Conflict(const RunOptions& options)
{
    if (options.runs == 1 || options.help || options.version) return {};
    for (const auto& [name, path] :
         {std::pair{"--dump", &options.dumpPath}, std::pair{"--png", &options.pngPath}}) {
        if (*path) {
            return std::string(name) + " shows one ocean, so it cannot be used with --runs " +
                   std::to_string(options.runs);
        }
    }
    return {};
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "--version") {
            (args[i] == "--help" ? options.help : options.version) = true;
            break;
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
