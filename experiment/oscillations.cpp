/*
 * Turns the late population counts of a run into one series of doubles per kind, measures each
 * kind on its own, then compares the two series for the lag between them.
 */
#include "experiment/oscillations.h"

#include "experiment/spectrum.h"
#include "experiment/statistics.h"

#include <vector>

namespace pelik::experiment {
namespace {

std::vector<double> SeriesOf(std::span<const PopulationCount> late, std::int64_t PopulationCount::*field)
{
    std::vector<double> series;
    series.reserve(late.size());
    for (const PopulationCount& count : late) series.push_back(static_cast<double>(count.*field));
    return series;
}

// A kind that died out before the transient ended has only zeros left.
std::optional<KindTimeMeasures> MeasureKind(const std::vector<double>& series)
{
    if (series.front() == 0) return std::nullopt;
    KindTimeMeasures measures{Mean(series), *SampleStandardDeviation(series), {}, {}, {}};
    // The first count is not zero and counts are not negative, so the mean divided by here is
    // above zero.
    measures.cv = measures.sd / measures.mean;
    if (const auto peak = DominantPeak(PeriodogramOf(series))) {
        measures.period = peak->period;
        measures.power = peak->power;
    }
    return measures;
}

}  // namespace

TimeMeasures MeasureTime(std::span<const PopulationCount> late)
{
    TimeMeasures measures;
    // MeasureKind reads the first value and dereferences the deviation unchecked, so too short a
    // series has to leave here.
    if (late.size() < static_cast<std::size_t>(LeastMeasuredGenerations)) return measures;
    const std::vector<double> fish = SeriesOf(late, &PopulationCount::fish);
    const std::vector<double> sharks = SeriesOf(late, &PopulationCount::sharks);
    measures.fish = MeasureKind(fish);
    measures.sharks = MeasureKind(sharks);
    // A kind without measures has no swing to compare, so the lag and its correlation stay unset
    // together.
    if (measures.fish && measures.sharks) {
        if (const auto peak = PeakLag(fish, sharks)) {
            measures.sharksLag = peak->lag;
            measures.lagCorrelation = peak->correlation;
        }
    }
    return measures;
}

}  // namespace pelik::experiment
