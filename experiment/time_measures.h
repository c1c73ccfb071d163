#pragma once

// What a run's populations do in time, over the generations after a
// transient: each kind's mean, standard deviation and coefficient of
// variation, its dominant period and that period's spectral power, and how
// far the sharks' swings lag behind the fish's. Plain values here; the
// measuring itself needs an FFT and lives in its own library
// (oscillations.h), which a front end hands to its recording.

#include "sim/ocean_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelik::experiment {

// The fewest generations after the transient that are measured: a period
// needs at least two frequencies to be told from another.
inline constexpr std::int32_t LeastMeasuredGenerations = 4;

// One kind's measures, none of them for a kind extinct before the transient
// ended. The period and its power are none for a series without swings.
struct KindTimeMeasures {
    double mean = 0;
    double sd = 0;
    std::optional<double> cv;
    std::optional<double> period;  // generations
    std::optional<double> power;

    friend bool operator==(const KindTimeMeasures&, const KindTimeMeasures&) = default;
};

struct TimeMeasures {
    std::optional<KindTimeMeasures> fish;
    std::optional<KindTimeMeasures> sharks;
    std::optional<std::int32_t> sharksLag;  // generations the sharks' peak comes after the fish's
    std::optional<double> lagCorrelation;   // the cross-correlation at that lag

    friend bool operator==(const TimeMeasures&, const TimeMeasures&) = default;
};

// Measures the counts of the generations after the transient, in order.
using TimeMeasurer = TimeMeasures (*)(std::span<const PopulationCount> late);

// Keeps the counts of the generations after the first `transient` ones of a
// run, as they are counted.
class LateSeries {
public:
    explicit LateSeries(std::int32_t transient) : transient_(transient) {}

    void Count(const PopulationCount& count)
    {
        if (seen_++ >= transient_) counts_.push_back(count);
    }
    std::span<const PopulationCount> Counts() const { return counts_; }

private:
    std::int64_t transient_;
    std::int64_t seen_ = 0;
    std::vector<PopulationCount> counts_;
};

}  // namespace pelik::experiment
