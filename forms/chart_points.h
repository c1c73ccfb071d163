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
};

}  // namespace forms
