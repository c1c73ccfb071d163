/*
 * Derives each run's seed and parameters from its number, so that no list of runs is stored.
 * RunOfPlan splits the number into a repetition and a point, and ParamsOfPoint decodes the point,
 * either as an index into the listed points or as digits over the value lists. PointCount and
 * RunCount give the bounds those numbers must stay below.
 */
#include "experiment/sweep_plan.h"

#include <algorithm>

namespace pelik::experiment {

SweepPlan SweepPlan::Single(const SimParams& params, std::uint32_t firstSeed, std::int32_t repetitions)
{
    SweepPlan plan;
    for (std::size_t k = 0; k < Parameters.size(); ++k) plan.values[k] = {params.*Parameters[k].field};
    plan.repetitions = repetitions;
    plan.firstSeed = firstSeed;
    return plan;
}

namespace {

// Just past what a run number holds: products stop growing there, so they
// never overflow.
constexpr std::int64_t Cap = std::int64_t{1} << 31;

}  // namespace

SimParams ParamsOfPoint(const SweepPlan& plan, std::int64_t point)
{
    SimParams params;
    if (plan.points) {
        const SimParams& listed = plan.points->points[static_cast<std::size_t>(point)];
        for (std::size_t k = 0; k < Parameters.size(); ++k) {
            const auto field = Parameters[k].field;
            params.*field = plan.points->named[k] ? listed.*field : plan.values[k].front();
        }
        return params;
    }
    // Each list's size is the base of one digit, taken from the last parameter backwards. If the
    // last two lists hold 2 and 3 values, point 4 picks index 4 % 3 = 1 in the last and 4 / 3 = 1
    // in the one before.
    for (std::size_t k = Parameters.size(); k-- > 0;) {
        const auto& list = plan.values[k];
        const auto size = static_cast<std::int64_t>(list.size());
        params.*Parameters[k].field = list[static_cast<std::size_t>(point % size)];
        point /= size;
    }
    return params;
}

std::int64_t SweepPlan::PointCount() const
{
    if (points) return std::min<std::int64_t>(static_cast<std::int64_t>(points->points.size()), Cap);
    std::int64_t count = 1;
    // Capping after every factor keeps the next product within 64 bits. An empty list makes the
    // count 0, so no point is valid and ParamsOfPoint never divides by its size.
    for (const auto& list : values) count = std::min<std::int64_t>(count * std::int64_t(list.size()), Cap);
    return count;
}

bool SweepPlan::Varies(std::size_t k) const { return points ? points->named[k] : values[k].size() > 1; }

// A capped result is 2^31, one more than MaxRunCount, so a caller can still tell that the plan is
// too large.
std::int64_t SweepPlan::RunCount() const { return std::min<std::int64_t>(PointCount() * repetitions, Cap); }

// With 3 repetitions and firstSeed 10, run 7 is repetition 1 of point 2 and gets seed 11.
PlannedRun RunOfPlan(const SweepPlan& plan, std::int32_t run)
{
    return {run, SeedOfRepetition(plan.firstSeed, run % plan.repetitions),
            ParamsOfPoint(plan, run / plan.repetitions)};
}

std::string DescribePoint(const SweepPlan& plan, std::int64_t point)
{
    const SimParams params = ParamsOfPoint(plan, point);
    std::string text;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (!plan.Varies(k)) continue;
        if (!text.empty()) text += ", ";
        text += std::string(Parameters[k].option) + " " + std::to_string(params.*Parameters[k].field);
    }
    return text;
}

}  // namespace pelik::experiment
