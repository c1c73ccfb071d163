#pragma once

// The points a strip chart shows, read where they are kept: x grows from
// point to point, and each point has one value per series. The chart reads
// only the points it draws, so a source may hold millions.

#include <cstddef>
#include <cstdint>

namespace forms {

class ChartPoints {
public:
    virtual ~ChartPoints() = default;
    virtual std::size_t PointCount() const = 0;
    virtual std::int64_t XAt(std::size_t point) const = 0;
    virtual double ValueAt(std::size_t series, std::size_t point) const = 0;

    // The first point from `from` on whose x is at least x: found by
    // halving, unless a source knows where its points lie.
    virtual std::size_t FirstPointFrom(std::size_t from, std::int64_t x) const
    {
        std::size_t end = PointCount();
        while (from < end) {
            const std::size_t middle = from + (end - from) / 2;
            if (XAt(middle) < x) {
                from = middle + 1;
            } else {
                end = middle;
            }
        }
        return from;
    }
};

}  // namespace forms
