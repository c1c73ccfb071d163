#pragma once

// How alike the cells of one kind are at a distance: the pair correlation
// C(r) of the kind's indicator n (1 where the kind is, 0 elsewhere) over the
// cells at Chebyshev distance r (the 8r cells of the square ring r around a
// cell, across the wrapped edges; the ring at r = 1 is the eight neighbours):
//
//     C(r) = (S(r) / (8 r N) - rho^2) / (rho (1 - rho)),
//
// where N is the number of cells, rho the kind's share of them and S(r) the
// ordered pairs of the kind's cells at distance r. C is 1 for a kind that
// fills every ring around each of its cells and 0 for cells placed
// independently. The correlation length is the first r with
// C(r) < C(1) / e. Pairs are counted exactly, in integers, with the sums of
// the kind's cells in boxes of growing side.

#include "experiment/kind_grid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelik::experiment {

// The largest distance a bound may reach on a grid: half its shorter side.
std::int32_t LargestDistance(const KindGrid& grid);

// Memory the counts reuse from one call to the next, as a batch measures
// generation after generation: a fresh megabyte per call on a large ocean
// costs more in page faults than the counting.
struct PairBuffers {
    std::vector<std::uint8_t> columns;  // the kind's cells, with wrapped rows above and below
    std::vector<std::uint8_t> prefix;   // running sums across the columns
};

// S(r) for r = 0..maxDistance (S(0) is the kind's cells), for the kind
// (Fish or Shark); maxDistance at most LargestDistance(grid).
std::vector<std::int64_t> PairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance,
                                     PairBuffers& buffers);
std::vector<std::int64_t> PairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance);

struct KindCorrelation {
    std::vector<double> values;  // C(1)..C(maxDistance); empty for a kind on none or all of the cells
    // The first r with C(r) < C(1) / e; none when C(1) <= 0 or no r up to the bound has it.
    std::optional<std::int32_t> length;

    friend bool operator==(const KindCorrelation&, const KindCorrelation&) = default;
};

KindCorrelation CorrelationOf(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance,
                              PairBuffers& buffers);
KindCorrelation CorrelationOf(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance);

}  // namespace pelik::experiment
