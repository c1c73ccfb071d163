/*
 * Stores population counts at evenly spaced generations and serves them as numbered points.
 * Recording first drops whatever the new generation replaces, then appends the count if it falls
 * on the stride, remembers it as the latest, and thins the store when it is over its limit. Kept
 * point k stands for generation first_ + k * stride_, which lets reads compute positions without
 * searching.
 */
#include "ui/population_history.h"

#include <algorithm>
#include <stdexcept>

namespace pelik {

void PopulationHistory::Clear()
{
    kept_.clear();
    latest_.reset();
    first_ = 0;
    stride_ = 1;
}

std::int64_t PopulationHistory::LastGeneration() const { return latest_ ? latest_->generation : -1; }

// Forgets what was recorded for the generation and after it.
void PopulationHistory::Truncate(std::int32_t generation)
{
    // Counts the kept points before the generation, rounding up: from 0 at stride 4, generation 10
    // keeps 0, 4 and 8, while generation 8 keeps only 0 and 4.
    const auto keep = (std::int64_t{generation} - first_ + stride_ - 1) / stride_;
    kept_.resize(static_cast<std::size_t>(keep));
    latest_.reset();
}

void PopulationHistory::Record(std::int32_t generation, const PopulationCount& count)
{
    if (!latest_ || generation < first_ || generation > LastGeneration() + 1) {
        Clear();
        first_ = generation;
    } else if (generation <= LastGeneration()) {
        Truncate(generation);
    }
    const std::int64_t offset = std::int64_t{generation} - first_;
    if (offset % stride_ == 0) kept_.push_back(count);
    latest_ = Latest{generation, count};
    if (kept_.size() > mostPoints_) Thin();
}

// Keeps the points at even places, which are the generations a stride
// twice as long reaches from the first.
void PopulationHistory::Thin()
{
    std::size_t kept = 0;
    // Five points at 0 to 4 become 0, 2 and 4. The first survives, so first_ stays valid; a latest
    // count dropped here is still served from latest_.
    for (std::size_t k = 0; k < kept_.size(); k += 2) kept_[kept++] = kept_[k];
    kept_.resize(kept);
    stride_ *= 2;
}

// The latest generation is a point of its own when it falls between two
// kept ones.
bool PopulationHistory::LatestIsExtra() const
{
    return latest_ && (std::int64_t{latest_->generation} - first_) % stride_ != 0;
}

std::size_t PopulationHistory::PointCount() const { return kept_.size() + (LatestIsExtra() ? 1 : 0); }

std::int64_t PopulationHistory::XAt(std::size_t point) const
{
    if (point < kept_.size()) return first_ + static_cast<std::int64_t>(point) * stride_;
    if (point == kept_.size() && LatestIsExtra()) return latest_->generation;
    throw std::out_of_range("no such point in the history");
}

std::size_t PopulationHistory::FirstPointFrom(std::size_t from, std::int64_t x) const
{
    const std::int64_t offset = x - first_;
    const std::size_t kept =
        offset <= 0 ? 0
                    : static_cast<std::size_t>(std::min<std::int64_t>(
                          (offset + stride_ - 1) / stride_, static_cast<std::int64_t>(kept_.size())));
    std::size_t point = kept;
    // With 0, 4 and 8 kept and 10 the latest, x = 9 gives point 3, the latest itself; x = 11 gives
    // 4, which equals PointCount() and means no such point.
    if (point == kept_.size() && LatestIsExtra() && latest_->generation < x) ++point;
    return std::max(from, point);
}

const PopulationCount& PopulationHistory::CountAt(std::size_t point) const
{
    if (point < kept_.size()) return kept_[point];
    if (point == kept_.size() && LatestIsExtra()) return latest_->count;
    throw std::out_of_range("no such point in the history");
}

double PopulationHistory::ValueAt(std::size_t series, std::size_t point) const
{
    const PopulationCount& count = CountAt(point);
    return static_cast<double>(series == 0 ? count.fish : count.sharks);
}

}  // namespace pelik
