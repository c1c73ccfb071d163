/*
 * Folds the samples of each point's runs into one curve of means and quartiles. Neighbouring runs
 * with the same point number form a group, so a point's runs must stand side by side, or it would
 * get several curves. In a group, the run that goes on longest decides which generations get a
 * step, and the runs with a sample there contribute to it. Samples must be in order of generation,
 * since they are found by binary search.
 */
#include "experiment/point_curves.h"

#include <algorithm>
#include <cmath>

namespace pelik::experiment {
namespace {

// Linear between the two nearest of the sorted values.
double Quantile(const std::vector<double>& sorted, double fraction)
{
    // Needs at least one value, or the unsigned size wraps. For 10, 20, 30, 40 and fraction 0.25
    // this is 0.75, which gives 17.5.
    const double at = fraction * double(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - double(below)) * (sorted[above] - sorted[below]);
}

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double value : values) sum += value;
    return {sum / double(values.size()), Quantile(values, 0.25), Quantile(values, 0.75)};
}

const Sample* SampleAt(const PlottedRun& run, std::int32_t generation)
{
    const auto found =
        std::lower_bound(run.samples.begin(), run.samples.end(), generation,
                         [](const Sample& sample, std::int32_t g) { return sample.generation < g; });
    // The search stops at the first sample not earlier than the generation, which may be a later
    // one; that counts as none.
    return found != run.samples.end() && found->generation == generation ? &*found : nullptr;
}

std::int32_t LastGeneration(const PlottedRun& run)
{
    return run.samples.empty() ? 0 : run.samples.back().generation;
}

PointStep StepAt(std::span<const PlottedRun> runs, std::int32_t generation)
{
    PointStep step{generation, 0, {}};
    for (std::size_t k = 0; k < PlottedKinds.size(); ++k) {
        std::vector<double> values;
        for (const PlottedRun& run : runs) {
            if (const Sample* sample = SampleAt(run, generation))
                values.push_back(double(sample->count.*PlottedKinds[k].field));
        }
        // The same for every kind, since one sample holds all the counts.
        step.going = static_cast<std::int32_t>(values.size());
        step.kinds[k] = SpreadOf(std::move(values));
    }
    return step;
}

PointCurve CurveOf(std::span<const PlottedRun> runs, std::int64_t endGeneration)
{
    PointCurve curve{runs.front().point, static_cast<std::int32_t>(runs.size()), 0, {}};
    const PlottedRun* longest = &runs.front();
    for (const PlottedRun& run : runs) {
        if (LastGeneration(run) < endGeneration) ++curve.stoppedEarly;
        // On a tie the earlier run stays.
        if (LastGeneration(run) > LastGeneration(*longest)) longest = &run;
    }
    // The generations come from one of these runs, so StepAt has at least one value to average.
    for (const Sample& sample : longest->samples) curve.steps.push_back(StepAt(runs, sample.generation));
    return curve;
}

}  // namespace

std::vector<PointCurve> CurvesOf(std::span<const PlottedRun> runs, std::int64_t endGeneration)
{
    std::vector<PointCurve> curves;
    for (std::size_t first = 0; first < runs.size();) {
        // The inner loop always accepts the first run, so no group is empty.
        std::size_t end = first;
        while (end < runs.size() && runs[end].point == runs[first].point) ++end;
        curves.push_back(CurveOf(runs.subspan(first, end - first), endGeneration));
        first = end;
    }
    return curves;
}

}  // namespace pelik::experiment
