#pragma once

// What a plot draws of each point: at each generation, the mean and the
// quartiles of the fish and the sharks over the point's runs still going,
// and how many those are. A run that --stop-when ended leaves the later
// generations to the others; the plot shows where that begins.

#include "experiment/run_record.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pelik::experiment {

struct PlottedRun {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    std::int64_t point = 0;  // the runs of a point come together
    std::vector<Sample> samples;
};

struct PlottedKind {
    std::string_view name;
    std::int64_t PopulationCount::*field;
};

inline constexpr std::array<PlottedKind, 2> PlottedKinds{
    {{"fish", &PopulationCount::fish}, {"sharks", &PopulationCount::sharks}}};

// Over the runs still going at one generation: quartiles interpolated
// linearly between the sorted counts, as numpy and pandas do by default.
struct Spread {
    double mean = 0;
    double lower = 0;  // first quartile
    double upper = 0;  // third quartile
};

struct PointStep {
    std::int32_t generation = 0;
    std::int32_t going = 0;         // runs that recorded this generation
    std::array<Spread, 2> kinds{};  // in the order of PlottedKinds
};

struct PointCurve {
    std::int64_t point = 0;
    std::int32_t runs = 0;
    std::int32_t stoppedEarly = 0;  // runs whose last generation comes before endGeneration
    std::vector<PointStep> steps;
};

// The generations of a point are those of its longest run: a run stopped
// early also records the generation it stopped at, which its fellows do
// not, and a mean of it alone would be a spike.
std::vector<PointCurve> CurvesOf(std::span<const PlottedRun> runs, std::int64_t endGeneration);

}  // namespace pelik::experiment
