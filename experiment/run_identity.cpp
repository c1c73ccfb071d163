/*
 * Writes the settings of a batch as one line of text and reads the first seed back out of such a
 * line. Lines are meant to be compared whole, so a change to a word, to the order of the words or
 * to the hash of a drawn ocean makes lines stored earlier stop matching. RunIdentity and
 * SeedOfIdentity share SeedWord, which keeps writer and reader in step.
 */
#include "experiment/run_identity.h"

#include "sim/parameter_table.h"

#include <charconv>
#include <cstdio>

namespace pelik::experiment {
namespace {

// The leading space makes the search match a whole word, not the tail of a longer one.
constexpr std::string_view SeedWord = " seed=";

std::string ValueList(const std::vector<std::int32_t>& values)
{
    std::string list;
    for (const std::int32_t value : values) {
        if (!list.empty()) list += ',';
        list += std::to_string(value);
    }
    return list;
}

// A drawn ocean is named by a hash of its cells: two different drawings
// give different rows.
std::string OceanWord(const Experiment& experiment)
{
    if (!experiment.drawnOcean) return "random";
    // Each value is mixed in byte by byte, lowest first, by shifts, so the hash does not depend on
    // the machine's byte order. The position of a cell counts too: swapping two different cells
    // changes the sequence hashed.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (static_cast<std::uint32_t>(value) >> shift) & 0xffU;
            hash *= 0x100000001b3ULL;
        }
    };
    for (const auto& column : *experiment.drawnOcean) {
        for (const Cell& cell : column) {
            add(cell.kind);
            add(cell.breedTimer);
            add(cell.stomach);
        }
    }
    // "drawn-", 16 hex digits and the terminating zero take 23 characters.
    char text[24];
    std::snprintf(text, sizeof text, "drawn-%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

// The output word stands before the seed and must not contain " seed=" itself, since
// SeedOfIdentity takes the first match.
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
    // The number must end at a space or at the end of the text: " seed=7 runs=3" gives 7, while "
    // seed=7x" and a value above 4294967295 give nothing.
    if (error != std::errc{} || (last != end && *last != ' ')) return std::nullopt;
    return seed;
}

}  // namespace pelik::experiment
