#pragma once

// Fish and sharks at each generation since the last Initialize, kept by the
// window whether or not the "Populations" chart is open, so that opening it
// after a run shows the whole run. Two integers a generation; past
// MostPoints it keeps every other generation, then every fourth, and so on,
// always with the latest, so that a run left going overnight holds a few
// megabytes and the chart, which looks at a few points per column of
// pixels, shows the same lines.

#include "forms/chart_points.h"
#include "sim/ocean_commands.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelik {

class PopulationHistory : public forms::ChartPoints {
public:
    static constexpr std::size_t MostPoints = std::size_t{1} << 22;

    explicit PopulationHistory(std::size_t mostPoints = MostPoints) : mostPoints_(mostPoints) {}

    // The count at a generation; what was kept for it or for later ones
    // gives way. A generation before the first kept, or beyond the next,
    // begins the history anew.
    void Record(std::int32_t generation, const PopulationCount& count);
    void Clear();

    // Generations apart of the points kept: 1 until the history is thinned.
    std::int32_t Stride() const { return stride_; }

    // The points as the chart reads them: series 0 the fish, 1 the sharks.
    std::size_t PointCount() const override;
    std::int64_t XAt(std::size_t point) const override;
    double ValueAt(std::size_t series, std::size_t point) const override;
    // The points lie Stride() apart, and the latest after them.
    std::size_t FirstPointFrom(std::size_t from, std::int64_t x) const override;

private:
    struct Latest {
        std::int32_t generation;
        PopulationCount count;
    };

    std::int64_t LastGeneration() const;
    void Truncate(std::int32_t generation);
    void Thin();
    bool LatestIsExtra() const;
    const PopulationCount& CountAt(std::size_t point) const;

    std::size_t mostPoints_;
    std::int32_t first_ = 0;
    std::int32_t stride_ = 1;
    std::vector<PopulationCount> kept_;  // at first_, first_ + stride_, ...
    std::optional<Latest> latest_;       // the last recorded, kept or not
};

}  // namespace pelik
