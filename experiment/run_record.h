#pragma once

// One run as an experiment records it: the world stepped up to a number of
// generations, every N-th generation sampled, stopped early when a kind dies
// out if asked, and summed up as it goes.

#include "experiment/time_measures.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::experiment {

enum class StopWhen { Never, FishExtinct, SharksExtinct, EitherExtinct };

// The word that names each stop condition, as --stop-when and Python's
// stop_when take it, and what the condition waits for, as --help says it.
struct StopWord {
    std::string_view word;
    StopWhen stop;
    std::string_view meaning;
};

inline constexpr StopWord StopWords[] = {{"never", StopWhen::Never, "never"},
                                         {"fish-extinct", StopWhen::FishExtinct, "without fish"},
                                         {"sharks-extinct", StopWhen::SharksExtinct, "without sharks"},
                                         {"either-extinct", StopWhen::EitherExtinct, "without either"}};

std::optional<StopWhen> StopWhenNamed(std::string_view word);
std::string_view WordOf(StopWhen stop);

// "never, fish-extinct, sharks-extinct or either-extinct", each word
// between the quotes given.
std::string StopWordList(std::string_view quote = "");

// The default transient is this share of the generations asked for: a
// quarter, rounded down.
inline constexpr std::int32_t TransientDivisor = 4;

// The defaults are those of a run and of every front end.
struct Recording {
    std::int32_t generations = 100;  // steps at most
    std::int32_t every = 1;          // sample the generations that are multiples of this
    StopWhen stop = StopWhen::Never;
    // The first generations of a run that the time measures leave out;
    // none: generations / TransientDivisor.
    std::optional<std::int32_t> transient;
    // Measures each run over the generations after its transient, into its
    // summary; none leaves the summary's time measures empty. Front ends that
    // link the measures library give MeasureTime.
    TimeMeasurer measureTime = nullptr;
    // Measure the ocean in space at every recorded generation, the pair
    // correlation up to maxDistance (none: the default bound).
    bool spatial = false;
    std::optional<std::int32_t> maxDistance;
};

// The transient in force: the one given, or the default share.
std::int32_t TransientOf(const Recording& recording);

// A generation is named by the world's own counter, so a run resumed from
// a saved world goes on numbering where it stopped.
struct Sample {
    std::int32_t generation = 0;
    PopulationCount count{};

    friend bool operator==(const Sample&, const Sample&) = default;
};

// Over every generation of the run, sampled or not, the first one included.
struct RunSummary {
    std::int32_t generationsRun = 0;          // steps taken
    std::optional<std::int32_t> fishExtinct;  // the first generation without fish
    std::optional<std::int32_t> sharksExtinct;
    PopulationCount least{};
    PopulationCount most{};
    std::int64_t fishSum = 0;
    std::int64_t sharksSum = 0;
    std::int64_t generationsCounted = 0;
    // Over the generations after the transient, when the recording measures them.
    TimeMeasures time{};

    friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

// Counts one generation into the summary, as a run counts each of its own
// (generationsRun aside, which counts steps): also for rows read back,
// which hold every generation when recorded with every 1.
void CountSample(RunSummary& summary, const Sample& sample);

// Told each sample as it is taken: the first generation, every multiple of
// `every`, and the last one; returning false stops the run there.
using SampleTaken = std::function<bool(const Sample&)>;

// Told the number of each generation before the step that leaves it,
// sampled or not; returning false stops the run there.
using GenerationReached = std::function<bool(std::int32_t generation)>;

// Steps the world and fills the summary, its time measures too when the
// recording has a measurer. Returns false when take or
// reached stopped the run, true when it ran its course (all its
// generations, or until the stop condition held).
bool RecordRun(OceanWorld& world, const Recording& recording, const SampleTaken& take, RunSummary& summary,
               const GenerationReached& reached = {});

}  // namespace pelik::experiment
