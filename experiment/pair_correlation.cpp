#include "experiment/pair_correlation.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelik::experiment {
namespace {

// A column within one width of the grid, wrapped: no division, which would
// cost more than the counting of a short column.
std::int32_t Wrapped(std::int32_t value, std::int32_t size)
{
    return value < 0 ? value + size : value >= size ? value - size : value;
}

// The kind's indicator, column by column, each column with `bound` wrapped
// rows above and below it: Column(x)[y] is cell (x, y) for y in
// -bound..height+bound-1, and x in -width..2 width-1 wraps.
class PaddedColumns {
public:
    PaddedColumns(const KindGrid& grid, std::uint8_t kind, std::int32_t bound,
                  std::vector<std::uint8_t>& cells);

    const std::uint8_t* Column(std::int32_t x) const
    {
        return cells_.data() + static_cast<std::size_t>(Wrapped(x, width_)) * stride_ +
               static_cast<std::size_t>(bound_);
    }

private:
    std::vector<std::uint8_t>& cells_;
    std::int32_t width_;
    std::int32_t bound_;
    std::size_t stride_;
};

// The indicator of `count` cells of a column at `to`.
void MarkKind(const std::uint8_t* __restrict column, std::size_t count, std::uint8_t kind,
              std::uint8_t* __restrict to)
{
    for (std::size_t y = 0; y < count; ++y) to[y] = column[y] == kind;
}

// A bound is at most half the shorter side, so each pad wraps once. Sixteen
// bytes more at the end, which the sixteen-row sums may read past the last
// column.
PaddedColumns::PaddedColumns(const KindGrid& grid, std::uint8_t kind, std::int32_t bound,
                             std::vector<std::uint8_t>& cells)
    : cells_(cells),
      width_(grid.width),
      bound_(bound),
      stride_(static_cast<std::size_t>(grid.height) + 2 * static_cast<std::size_t>(bound))
{
    const auto height = static_cast<std::size_t>(grid.height);
    const auto rows = static_cast<std::size_t>(bound);
    cells_.resize(stride_ * static_cast<std::size_t>(grid.width) + 16);
    std::uint8_t* to = cells_.data();
    for (std::int32_t x = 0; x < grid.width; ++x, to += stride_) {
        const std::uint8_t* column = grid.kinds.data() + static_cast<std::size_t>(x) * height;
        MarkKind(column + height - rows, rows, kind, to);
        MarkKind(column, height, kind, to + rows);
        MarkKind(column, rows, kind, to + rows + height);
    }
}

std::uint64_t CellsOf(const PaddedColumns& padded, std::int32_t width, std::int32_t height)
{
    std::uint64_t cells = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint8_t* own = padded.Column(x);
        std::uint32_t column = 0;
        for (std::int32_t y = 0; y < height; ++y) column += own[y];
        cells += column;
    }
    return cells;
}

// For one column x and r = 1..bound, adds to total[r] the box sum
// T(r) = sum over the column's cells of V_r * H_r, where V_r counts the
// kind in the 2r + 1 cells of the column around a cell and H_r in the
// 2r + 1 cells of its row. Summed over the columns, T(r) is the ordered
// pairs within Chebyshev distance r: the cells of each box around a cell of
// the kind are the column counts of its row, and the other way round.
// Count holds 2r + 1, Product the product of two and Sum a column's products.
template <class Count, class Product, class Sum>
void AddColumnBoxes(const PaddedColumns& padded, std::int32_t x, std::int32_t height, std::int32_t bound,
                    Count* __restrict down, Count* __restrict across, std::vector<std::uint64_t>& total)
{
    const std::uint8_t* own = padded.Column(x);
    for (std::int32_t y = 0; y < height; ++y) down[y] = across[y] = own[y];
    for (std::int32_t r = 1; r <= bound; ++r) {
        const std::uint8_t* __restrict above = own - r;
        const std::uint8_t* __restrict below = own + r;
        const std::uint8_t* __restrict left = padded.Column(x - r);
        const std::uint8_t* __restrict right = padded.Column(x + r);
        Sum sum = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            down[y] = static_cast<Count>(down[y] + above[y] + below[y]);
            across[y] = static_cast<Count>(across[y] + left[y] + right[y]);
            sum += static_cast<Sum>(
                static_cast<Product>(static_cast<Product>(down[y]) * static_cast<Product>(across[y])));
        }
        total[static_cast<std::size_t>(r)] += sum;
    }
}

template <class Count, class Product, class Sum>
void AddBoxesColumnByColumn(const PaddedColumns& padded, std::int32_t width, std::int32_t height,
                            std::int32_t bound, std::vector<std::uint64_t>& total)
{
    std::vector<Count> down(static_cast<std::size_t>(height)), across(static_cast<std::size_t>(height));
    for (std::int32_t x = 0; x < width; ++x)
        AddColumnBoxes<Count, Product, Sum>(padded, x, height, bound, down.data(), across.data(), total);
}

#if defined(__SSE2__)
// The same sums sixteen rows at a time, for bounds up to 127. V_r grows
// with the rows r above and below; H_r is the difference of two running
// sums across the columns, which wrap modulo 256 as bytes but differ by at
// most 2r + 1. pmaddwd multiplies the two in pairs into 32-bit lanes, which
// hold a column's products for any 16-bit height.
void AddColumn(const std::uint8_t* __restrict before, const std::uint8_t* __restrict cells, std::size_t rows,
               std::uint8_t* __restrict sums)
{
    for (std::size_t y = 0; y < rows; ++y) sums[y] = static_cast<std::uint8_t>(before[y] + cells[y]);
}

// Column i holds, for each row, the cells x' = -bound..i-1-bound, modulo
// 256; its rows are rounded up to whole vectors, and the last are 0.
std::size_t PrefixAcross(const PaddedColumns& padded, std::int32_t width, std::int32_t height,
                         std::int32_t bound, std::vector<std::uint8_t>& sums)
{
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t stride = (rows + 15) / 16 * 16;
    sums.assign(stride * static_cast<std::size_t>(width + 2 * bound + 1), 0);
    for (std::int32_t i = 1; i <= width + 2 * bound; ++i)
        AddColumn(sums.data() + static_cast<std::size_t>(i - 1) * stride, padded.Column(i - 1 - bound), rows,
                  sums.data() + static_cast<std::size_t>(i) * stride);
    return stride;
}

__m128i Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Bytes 0..valid-1 set, the rest clear.
__m128i FirstBytes(std::int32_t valid)
{
    alignas(16) std::uint8_t mask[16] = {};
    for (std::int32_t k = 0; k < valid; ++k) mask[k] = 0xff;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
}

std::uint64_t LaneSum(__m128i lanes)
{
    alignas(16) std::uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return std::uint64_t{values[0]} + values[1] + values[2] + values[3];
}

// Rows past the height are read but weigh nothing: their H_r is masked to 0.
void AddBoxesSixteenRows(const PaddedColumns& padded, std::int32_t width, std::int32_t height,
                         std::int32_t bound, std::vector<std::uint8_t>& prefix,
                         std::vector<std::uint64_t>& total)
{
    const std::size_t stride = PrefixAcross(padded, width, height, bound, prefix);
    const auto across = [&](std::int32_t i) { return prefix.data() + static_cast<std::size_t>(i) * stride; };
    struct Lanes {
        __m128i sums;
    };
    std::vector<Lanes> column(static_cast<std::size_t>(bound) + 1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = FirstBytes(16);
    const __m128i last = FirstBytes(height % 16);
    for (std::int32_t x = 0; x < width; ++x) {
        std::fill(column.begin(), column.end(), Lanes{zero});
        const std::uint8_t* own = padded.Column(x);
        for (std::int32_t y = 0; y < height; y += 16) {
            const __m128i valid = y + 16 <= height ? all : last;
            __m128i down = Load(own + y);
            for (std::int32_t r = 1; r <= bound; ++r) {
                down = _mm_add_epi8(down, _mm_add_epi8(Load(own + y - r), Load(own + y + r)));
                const __m128i row = _mm_and_si128(
                    _mm_sub_epi8(Load(across(x + bound + r + 1) + y), Load(across(x + bound - r) + y)),
                    valid);
                const __m128i low =
                    _mm_madd_epi16(_mm_unpacklo_epi8(down, zero), _mm_unpacklo_epi8(row, zero));
                const __m128i high =
                    _mm_madd_epi16(_mm_unpackhi_epi8(down, zero), _mm_unpackhi_epi8(row, zero));
                __m128i& sums = column[static_cast<std::size_t>(r)].sums;
                sums = _mm_add_epi32(sums, _mm_add_epi32(low, high));
            }
        }
        for (std::size_t r = 1; r < column.size(); ++r) total[r] += LaneSum(column[r].sums);
    }
}
#endif

// Bytes hold 2r + 1 up to r = 127, and 32-bit sums a column of their
// products, 255^2 each, over as many rows as a 16-bit side.
bool CountsFitBytes(std::int32_t bound, std::int32_t height) { return bound <= 127 && height <= 65535; }

void AddBoxes(const PaddedColumns& padded, std::int32_t width, std::int32_t height, std::int32_t bound,
              PairBuffers& buffers, std::vector<std::uint64_t>& total)
{
    if (!CountsFitBytes(bound, height)) {
        AddBoxesColumnByColumn<std::uint32_t, std::uint64_t, std::uint64_t>(padded, width, height, bound,
                                                                            total);
        return;
    }
#if defined(__SSE2__)
    AddBoxesSixteenRows(padded, width, height, bound, buffers.prefix, total);
#else
    (void)buffers;
    AddBoxesColumnByColumn<std::uint8_t, std::uint16_t, std::uint32_t>(padded, width, height, bound, total);
#endif
}

}  // namespace

std::int32_t LargestDistance(const KindGrid& grid) { return std::min(grid.width, grid.height) / 2; }

std::vector<std::int64_t> PairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance,
                                     PairBuffers& buffers)
{
    const PaddedColumns padded(grid, kind, maxDistance, buffers.columns);
    std::vector<std::uint64_t> boxes(static_cast<std::size_t>(maxDistance) + 1, 0);
    boxes[0] = CellsOf(padded, grid.width, grid.height);
    AddBoxes(padded, grid.width, grid.height, maxDistance, buffers, boxes);
    // The pairs at distance exactly r are those of box r less those of box r - 1.
    std::vector<std::int64_t> pairs(boxes.size());
    pairs[0] = static_cast<std::int64_t>(boxes[0]);
    for (std::size_t r = 1; r < boxes.size(); ++r)
        pairs[r] = static_cast<std::int64_t>(boxes[r] - boxes[r - 1]);
    return pairs;
}

std::vector<std::int64_t> PairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance)
{
    PairBuffers buffers;
    return PairCounts(grid, kind, maxDistance, buffers);
}

KindCorrelation CorrelationOf(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance,
                              PairBuffers& buffers)
{
    KindCorrelation correlation;
    const std::vector<std::int64_t> pairs = PairCounts(grid, kind, maxDistance, buffers);
    const auto cells = static_cast<double>(grid.Cells());
    const double share = static_cast<double>(pairs[0]) / cells;
    const double variance = share * (1 - share);
    if (!(variance > 0)) return correlation;
    for (std::int32_t r = 1; r <= maxDistance; ++r) {
        const double together = static_cast<double>(pairs[static_cast<std::size_t>(r)]) / (8.0 * r * cells);
        correlation.values.push_back((together - share * share) / variance);
    }
    if (correlation.values.empty() || !(correlation.values.front() > 0)) return correlation;
    const double threshold = correlation.values.front() / std::exp(1.0);
    for (std::size_t k = 1; k < correlation.values.size(); ++k) {
        if (correlation.values[k] < threshold) {
            correlation.length = static_cast<std::int32_t>(k + 1);
            break;
        }
    }
    return correlation;
}

KindCorrelation CorrelationOf(const KindGrid& grid, std::uint8_t kind, std::int32_t maxDistance)
{
    PairBuffers buffers;
    return CorrelationOf(grid, kind, maxDistance, buffers);
}

}  // namespace pelik::experiment
