#include "runner/run_options.h"

#include "runner/strict_decimal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pelik::runner {
namespace {

// Stores one option's value; returns what is wrong with it, or "" when it fits.
using ValueSetter = std::string (*)(RunOptions&, std::string_view name, std::string_view value);

struct OptionEntry {
    std::string_view name;
    ValueSetter set;
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string NotInt32(std::string_view name, std::string_view value)
{
    return std::string(name) + " needs a 32-bit integer (-2147483648..2147483647), got " + Quoted(value);
}

std::string SetSeed(RunOptions& options, std::string_view name, std::string_view value)
{
    options.seed = ParseUint32(value);
    if (options.seed) return {};
    return std::string(name) + " needs an integer in 0..4294967295, got " + Quoted(value);
}

std::string SetGenerations(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    if (*number < 0) return std::string(name) + " must not be negative, got " + Quoted(value);
    options.generations = *number;
    return {};
}

template <std::int32_t SimParams::*Field>
std::string SetParameter(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    options.params.*Field = *number;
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

std::string SetRuns(RunOptions& options, std::string_view name, std::string_view value)
{
    return ReadCount(options.runs, name, value);
}

std::string SetJobs(RunOptions& options, std::string_view name, std::string_view value)
{
    std::int32_t jobs = 0;
    std::string problem = ReadCount(jobs, name, value);
    if (problem.empty()) options.jobs = jobs;
    return problem;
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

constexpr std::array<OptionEntry, 13> OptionTable{{
    {"--seed", SetSeed},
    {"--generations", SetGenerations},
    {"--fish-pop", SetParameter<&SimParams::FishBeginPop>},
    {"--fish-gestation", SetParameter<&SimParams::FishGestation>},
    {"--shark-pop", SetParameter<&SimParams::SharksBeginPop>},
    {"--shark-gestation", SetParameter<&SimParams::SharksGestation>},
    {"--stomach-size", SetParameter<&SimParams::SharksStomachSize>},
    {"--csv", SetCsvPath},
    {"--dump", SetOptionalPath<&RunOptions::dumpPath>},
    {"--runs", SetRuns},
    {"--jobs", SetJobs},
    {"--svg", SetOptionalPath<&RunOptions::svgPath>},
    {"--png", SetOptionalPath<&RunOptions::pngPath>},
}};

const OptionEntry* FindOption(std::string_view name)
{
    const auto found = std::ranges::find(OptionTable, name, &OptionEntry::name);
    return found == OptionTable.end() ? nullptr : &*found;
}

ParsedOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

// What is wrong with the options as a whole, or "" when they fit together.
std::string Conflict(const RunOptions& options)
{
    if (options.runs == 1 || options.help) return {};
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
        if (args[i] == "--help") {
            options.help = true;
            break;
        }
        const OptionEntry* entry = FindOption(args[i]);
        if (entry == nullptr) return Failure("unknown option " + Quoted(args[i]));
        if (i + 1 == args.size()) return Failure("option " + std::string(entry->name) + " needs a value");
        std::string problem = entry->set(options, entry->name, args[++i]);
        if (!problem.empty()) return Failure(std::move(problem));
    }
    if (std::string problem = Conflict(options); !problem.empty()) return Failure(std::move(problem));
    return {std::move(options), {}};
}

}  // namespace pelik::runner
