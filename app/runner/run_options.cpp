/*
 * Turns the argument list into run options, or into one message about the first thing wrong. The
 * parser walks the names and values in pairs, looks each name up in a fixed table and hands the
 * value to that entry's setter, which stores it or returns a problem. A non-empty problem ends the
 * parse and drops what was gathered so far.
 */
#include "run_options.h"

#include "integer_text.h"

#include <algorithm>
#include <array>

namespace pelik::runner {
namespace {

// Stores one option's value; returns what is wrong with it, or "" when it fits.
using ValueSetter = std::string (*)(RunOptions&, std::string_view name, std::string_view value);

struct OptionEntry {
    std::string_view name;
    ValueSetter set;
};

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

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

// One body serves the five simulation parameters, the member to write being fixed at compile time.
// Every 32-bit value passes here, negative ones included, unlike the generation count.
template <std::int32_t SimParams::*Field>
std::string SetParameter(RunOptions& options, std::string_view name, std::string_view value)
{
    const auto number = ParseInt32(value);
    if (!number) return NotInt32(name, value);
    options.params.*Field = *number;
    return {};
}

std::string SetCsvPath(RunOptions& options, std::string_view, std::string_view value)
{
    options.csvPath = value;
    return {};
}

std::string SetDumpPath(RunOptions& options, std::string_view, std::string_view value)
{
    options.dumpPath = std::string(value);
    return {};
}

// The array size must match the entries: a spare slot would hold an empty name and a null setter,
// and an empty argument would find it.
constexpr std::array<OptionEntry, 9> OptionTable{{
    {"--seed", SetSeed},
    {"--generations", SetGenerations},
    {"--fish-pop", SetParameter<&SimParams::FishBeginPop>},
    {"--fish-gestation", SetParameter<&SimParams::FishGestation>},
    {"--shark-pop", SetParameter<&SimParams::SharksBeginPop>},
    {"--shark-gestation", SetParameter<&SimParams::SharksGestation>},
    {"--stomach-size", SetParameter<&SimParams::SharksStomachSize>},
    {"--csv", SetCsvPath},
    {"--dump", SetDumpPath},
}};

const OptionEntry* FindOption(std::string_view name)
{
    const auto found = std::ranges::find(OptionTable, name, &OptionEntry::name);
    return found == OptionTable.end() ? nullptr : &*found;
}

ParsedOptions Failure(std::string problem)
{
    return {std::nullopt, std::move(problem)};
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Ends the parse, so arguments after --help are not checked, while a mistake before it is
        // still reported.
        if (args[i] == "--help") {
            options.help = true;
            break;
        }
        const OptionEntry* entry = FindOption(args[i]);
        if (entry == nullptr) return Failure("unknown option " + Quoted(args[i]));
        if (i + 1 == args.size()) return Failure("option " + std::string(entry->name) + " needs a value");
        // The next argument is the value whatever it looks like: "--csv --help" sets the path to
        // "--help". A repeated option overwrites the earlier value.
        std::string problem = entry->set(options, entry->name, args[++i]);
        if (!problem.empty()) return Failure(std::move(problem));
    }
    return {std::move(options), {}};
}

}  // namespace pelik::runner
