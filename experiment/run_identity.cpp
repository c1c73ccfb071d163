/*
 * Spells out a batch's settings as one line of text, so that equal settings give equal lines, and
 * reads the seed back from such a line. RunIdentity writes name=value words parted by spaces;
 * lists of values stand in full, while a drawn ocean and listed points are shortened to hashes.
 * SeedOfIdentity searches for the same SeedWord that RunIdentity writes, so the two must change
 * together.
 */
#include "experiment/run_identity.h"

#include "experiment/space_measures.h"
#include "sim/parameter_table.h"
#include "text/fnv_hash.h"

#include <charconv>
#include <cstdio>

namespace pelik::experiment {
namespace {

// The leading space makes the search match only at the start of a word.
constexpr std::string_view SeedWord = " seed=";

// Joined without spaces, as in 100,200, because a space ends a word of the identity.
std::string ValueList(const std::vector<std::int32_t>& values)
{
    std::string list;
    for (const std::int32_t value : values) {
        if (!list.empty()) list += ',';
        list += std::to_string(value);
    }
    return list;
}

std::string HashWord(std::string_view kind, std::uint64_t hash)
{
    // Room for 16 hex digits and the closing zero; padding with zeros keeps the width the same for
    // every hash.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(kind) + "-" + text;
}

// A drawn ocean is named by a hash of its cells: two different drawings
// give different rows.
std::string OceanWord(const Experiment& experiment)
{
    if (!experiment.drawnOcean) return "random";
    Fnv1a hash;
    for (const auto& column : *experiment.drawnOcean) {
        for (const Cell& cell : column) {
            hash.Add(cell.kind);
            hash.Add(cell.breedTimer);
            hash.Add(cell.stomach);
        }
    }
    return HashWord("drawn", hash.Value());
}

// Listed points are named by their count and a hash of what they set:
// another points file gives other runs under the same run numbers.
std::string PointsWord(const SweepPlan& plan)
{
    if (!plan.points) return "grid";
    Fnv1a hash;
    // Which columns are named goes in first, so the same numbers under other parameters give
    // another hash. Values follow in the order of Parameters, so swapping the file's columns
    // changes nothing.
    for (std::size_t k = 0; k < Parameters.size(); ++k) hash.Add(std::int32_t{plan.points->named[k]});
    for (const SimParams& point : plan.points->points) {
        for (std::size_t k = 0; k < Parameters.size(); ++k) {
            // Parameters not named are left out here, since RunIdentity writes the plan's values
            // for them.
            if (plan.points->named[k]) hash.Add(point.*Parameters[k].field);
        }
    }
    return HashWord(std::to_string(plan.points->points.size()), hash.Value());
}

}  // namespace

std::string RunIdentity(const Experiment& experiment, std::int32_t firstRun, std::string_view output)
{
    const SweepPlan& plan = experiment.plan;
    const Recording& recording = experiment.recording;
    std::string identity = std::string(output) + std::string(SeedWord) + std::to_string(plan.firstSeed);
    identity += " runs=" + std::to_string(plan.repetitions);
    for (std::size_t k = 0; k < Parameters.size(); ++k)
        identity += ' ' + std::string(Parameters[k].option) + '=' + ValueList(plan.values[k]);
    identity += " generations=" + std::to_string(recording.generations);
    identity += " every=" + std::to_string(recording.every);
    identity += " stop-when=" + std::string(WordOf(recording.stop));
    identity += " first-run=" + std::to_string(firstRun);
    identity += " ocean=" + OceanWord(experiment);
    identity += " points=" + PointsWord(plan);
    // What only one output's bytes depend on.
    if (output == "summary") identity += " transient=" + std::to_string(TransientOf(recording));
    if (output == "spatial") identity += " max-distance=" + std::to_string(ColumnsBound(recording));
    return identity;
}

std::optional<std::uint32_t> SeedOfIdentity(std::string_view identity)
{
    const auto at = identity.find(SeedWord);
    if (at == std::string_view::npos) return std::nullopt;
    const char* begin = identity.data() + at + SeedWord.size();
    const char* end = identity.data() + identity.size();
    std::uint32_t seed = 0;
    const auto [last, error] = std::from_chars(begin, end, seed);
    // The number must reach a space or the end of the text: "seed=12x" gives none, nor does one
    // too large for 32 bits. The end is tested first, so nothing is read beyond it.
    if (error != std::errc{} || (last != end && *last != ' ')) return std::nullopt;
    return seed;
}

}  // namespace pelik::experiment
