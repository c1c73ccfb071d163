#pragma once

// Patches of fish and clusters of sharks: the cells of one kind connected
// through their eight neighbours, across the wrapped edges, so that a patch
// over a corner of the torus is one patch. Found from the runs of a kind
// down each column, joined with the runs beside them in the next column.

#include "experiment/kind_grid.h"

#include <cstdint>
#include <vector>

namespace pelik::experiment {

// The size of every patch of one kind, largest first.
struct KindPatches {
    std::vector<std::int64_t> sizes;

    std::int64_t Count() const { return static_cast<std::int64_t>(sizes.size()); }
    std::int64_t Largest() const { return sizes.empty() ? 0 : sizes.front(); }
};

struct Patches {
    KindPatches fish;
    KindPatches sharks;
};

// The stretches of one kind down each column, first..last inclusive:
// column x's are runs[begin[x]..begin[x + 1]).
struct ColumnRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
struct KindRuns {
    std::vector<ColumnRun> runs;
    std::vector<std::size_t> begin;
};

// Memory the patches reuse from one call to the next, as a batch measures
// generation after generation.
struct PatchBuffers {
    KindRuns fish;
    KindRuns sharks;
    std::vector<std::size_t> parent;
    std::vector<std::int64_t> size;
    std::vector<std::uint8_t> sharkRows;
};

Patches PatchesOf(const KindGrid& grid, PatchBuffers& buffers);
Patches PatchesOf(const KindGrid& grid);

// The fish that have a shark among their eight neighbours, of all fish.
struct FishBesideSharks {
    std::int64_t besideSharks = 0;
    std::int64_t fish = 0;
};
FishBesideSharks FishBesideSharksOf(const KindGrid& grid, PatchBuffers& buffers);
FishBesideSharks FishBesideSharksOf(const KindGrid& grid);

}  // namespace pelik::experiment
