#include "experiment/patches.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace pelik::experiment {
namespace {

// The end of the run of cell[from]'s kind that begins at `from`: eight
// cells at a time while a whole word holds it, a settled ocean's long
// stretches of fish among them.
std::int32_t RunEnd(const std::uint8_t* cell, std::int32_t from, std::int32_t height)
{
    constexpr std::uint64_t Bytes = 0x0101010101010101u;
    const std::uint64_t same = Bytes * cell[from];
    std::int32_t end = from + 1;
    for (std::uint64_t word; end + 8 <= height; end += 8) {
        std::memcpy(&word, cell + end, sizeof word);
        if (word != same) break;
    }
    while (end < height && cell[end] == cell[from]) ++end;
    return end;
}

// The fish's runs and the sharks', found in one pass down the columns.
// Two runs of one kind in a column lie at least a cell apart.
void FindRuns(const KindGrid& grid, PatchBuffers& buffers)
{
    KindRuns* const kinds[] = {&buffers.fish, &buffers.sharks};
    for (KindRuns* kind : kinds) {
        kind->runs.clear();
        kind->begin.clear();
    }
    const std::uint8_t* cell = grid.kinds.data();
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (KindRuns* kind : kinds) kind->begin.push_back(kind->runs.size());
        for (std::int32_t y = 0; y < grid.height;) {
            const std::uint8_t kind = cell[y];
            const std::int32_t end = RunEnd(cell, y, grid.height);
            if (kind == Fish || kind == Shark) kinds[kind - 1]->runs.push_back({y, end - 1});
            y = end;
        }
        cell += grid.height;
    }
    for (KindRuns* kind : kinds) kind->begin.push_back(kind->runs.size());
}

// Runs joined into patches; each root is the lowest run of its patch, so
// the result does not hang on the order of the joins.
class RunSets {
public:
    RunSets(std::size_t runs, std::vector<std::size_t>& parent) : parent_(parent)
    {
        parent_.resize(runs);
        for (std::size_t k = 0; k < runs; ++k) parent_[k] = k;
    }

    std::size_t Find(std::size_t run)
    {
        while (parent_[run] != run) {
            parent_[run] = parent_[parent_[run]];
            run = parent_[run];
        }
        return run;
    }

    void Join(std::size_t a, std::size_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t>& parent_;
};

// Joins the runs of one column with those of the next that touch them,
// side by side or corner to corner: run [a, b] meets [c, d] when
// c <= b + 1 and a <= d + 1. Taken one row longer, a column's runs stay
// apart, and one pass over both columns in order finds every such pair.
void JoinNeighbours(const KindRuns& found, std::size_t left, std::size_t right, std::int32_t height,
                    RunSets& sets)
{
    const std::size_t leftEnd = found.begin[left + 1];
    const std::size_t rightEnd = found.begin[right + 1];
    for (std::size_t i = found.begin[left], j = found.begin[right]; i < leftEnd && j < rightEnd;) {
        const ColumnRun& a = found.runs[i];
        const ColumnRun& b = found.runs[j];
        if (b.first <= a.last + 1 && a.first <= b.last + 1) sets.Join(i, j);
        if (a.last < b.last) {
            ++i;
        } else {
            ++j;
        }
    }
    // Across the wrapped edge: the last row's cells touch the next column's first row.
    if (found.begin[left] == leftEnd || found.begin[right] == rightEnd) return;
    const std::size_t leftLast = leftEnd - 1;
    const std::size_t rightLast = rightEnd - 1;
    if (found.runs[leftLast].last == height - 1 && found.runs[found.begin[right]].first == 0)
        sets.Join(leftLast, found.begin[right]);
    if (found.runs[found.begin[left]].first == 0 && found.runs[rightLast].last == height - 1)
        sets.Join(found.begin[left], rightLast);
}

// A column's first and last rows are neighbours.
void JoinWrappedColumn(const KindRuns& found, std::size_t x, std::int32_t height, RunSets& sets)
{
    const std::size_t first = found.begin[x];
    const std::size_t last = found.begin[x + 1];
    if (last - first >= 2 && found.runs[first].first == 0 && found.runs[last - 1].last == height - 1)
        sets.Join(first, last - 1);
}

KindPatches PatchesOfRuns(const KindRuns& found, std::int32_t width, std::int32_t height,
                          PatchBuffers& buffers)
{
    RunSets sets(found.runs.size(), buffers.parent);
    const auto columns = static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < columns; ++x) {
        JoinWrappedColumn(found, x, height, sets);
        JoinNeighbours(found, x, (x + 1) % columns, height, sets);
    }
    std::vector<std::int64_t>& size = buffers.size;
    size.assign(found.runs.size(), 0);
    for (std::size_t k = 0; k < found.runs.size(); ++k)
        size[sets.Find(k)] += found.runs[k].last - found.runs[k].first + 1;
    KindPatches patches;
    for (std::size_t k = 0; k < found.runs.size(); ++k) {
        if (sets.Find(k) == k) patches.sizes.push_back(size[k]);
    }
    std::sort(patches.sizes.begin(), patches.sizes.end(), std::greater<>());
    return patches;
}

}  // namespace

Patches PatchesOf(const KindGrid& grid, PatchBuffers& buffers)
{
    FindRuns(grid, buffers);
    return {PatchesOfRuns(buffers.fish, grid.width, grid.height, buffers),
            PatchesOfRuns(buffers.sharks, grid.width, grid.height, buffers)};
}

Patches PatchesOf(const KindGrid& grid)
{
    PatchBuffers buffers;
    return PatchesOf(grid, buffers);
}

FishBesideSharks FishBesideSharksOf(const KindGrid& grid, PatchBuffers& buffers)
{
    const auto height = static_cast<std::size_t>(grid.height);
    const auto width = static_cast<std::size_t>(grid.width);
    // Each cell: whether a shark lies in it or just above or below it, the
    // wrapped first and last rows apart so that the rest is one plain loop.
    std::vector<std::uint8_t>& sharkRows = buffers.sharkRows;
    sharkRows.resize(grid.kinds.size());
    const auto shark = [](std::uint8_t kind) { return static_cast<std::uint8_t>(kind == Shark); };
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* __restrict column = grid.kinds.data() + x * height;
        std::uint8_t* __restrict near = sharkRows.data() + x * height;
        near[0] = shark(column[height - 1]) | shark(column[0]) | shark(column[height > 1 ? 1 : 0]);
        for (std::size_t y = 1; y + 1 < height; ++y)
            near[y] = shark(column[y - 1]) | shark(column[y]) | shark(column[y + 1]);
        if (height > 1)
            near[height - 1] = shark(column[height - 2]) | shark(column[height - 1]) | shark(column[0]);
    }
    FishBesideSharks counted;
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* __restrict column = grid.kinds.data() + x * height;
        const std::uint8_t* __restrict left = sharkRows.data() + (x == 0 ? width - 1 : x - 1) * height;
        const std::uint8_t* __restrict middle = sharkRows.data() + x * height;
        const std::uint8_t* __restrict right = sharkRows.data() + (x + 1 == width ? 0 : x + 1) * height;
        std::uint32_t fish = 0;
        std::uint32_t beside = 0;
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint32_t isFish = column[y] == Fish;
            fish += isFish;
            beside += isFish & static_cast<std::uint32_t>(left[y] | middle[y] | right[y]);
        }
        counted.fish += fish;
        counted.besideSharks += beside;
    }
    return counted;
}

FishBesideSharks FishBesideSharksOf(const KindGrid& grid)
{
    PatchBuffers buffers;
    return FishBesideSharksOf(grid, buffers);
}

}  // namespace pelik::experiment
