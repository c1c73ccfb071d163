#pragma once

// The world's two grids, the current and the next, kept the way the step
// wants them (see ocean_column.h) and read and written cell by cell through
// this interface. Every field of every cell reads back exactly as written.
//
// Two quirks of the layout stay behind this interface. A fish's breedTimer
// is kept relative to an age epoch that moves on at every commit, so a fish
// that only ages costs nothing. And a step writes only the columns where
// something happens: the others are the same in both grids, and the commit
// leaves them where they are.

#include "sim/ocean_column.h"
#include "sim/ocean_types.h"

#include <array>
#include <cstdint>

namespace pelik {

class GenerationScan;

// One grid, read cell by cell. Valid until the grids next change.
class OceanView {
public:
    int Width() const { return static_cast<int>(columns_.size()); }
    int Height() const { return OceanSize; }
    std::int32_t Kind(int x, int y) const { return columns_[x]->Kind(y); }
    Cell At(int x, int y) const { return columns_[x]->Read(y, fishEpoch_); }

private:
    friend class OceanGrids;
    OceanView() = default;

    std::array<const OceanColumn*, OceanSize> columns_{};
    std::uint32_t fishEpoch_ = 0;
};

class OceanGrids {
public:
    Cell Current(int x, int y) const { return CurrentColumn(x).Read(y, epoch_); }
    std::int32_t CurrentKind(int x, int y) const { return CurrentColumn(x).Kind(y); }
    void SetCurrent(int x, int y, const Cell& cell);
    // Every cell of the current grid to zero; the next grid keeps its cells.
    void ClearCurrent();

    Cell Next(int x, int y) const { return ViewedNextColumn(x).Read(y, epoch_ + 1); }
    void SetNext(int x, int y, const Cell& cell);

    OceanView CurrentView() const;
    // Between a step's scan and its commit, the grid the step has built.
    OceanView NextView() const;

    // Fish (Fish) or sharks (Shark) in the current grid.
    int CountCurrent(CellKind kind) const;

    // The current grid takes every cell of the next grid, and the next grid
    // is zeroed.
    void Commit();

private:
    friend class GenerationScan;

    const OceanColumn& CurrentColumn(int x) const { return buffers_[x][currentSlot_[x]]; }
    OceanColumn& CurrentColumn(int x) { return buffers_[x][currentSlot_[x]]; }
    OceanColumn& NextColumn(int x) { return buffers_[x][currentSlot_[x] ^ 1]; }
    const OceanColumn& ViewedNextColumn(int x) const;

    // For the step: before it writes into a column of the next grid, that
    // column becomes a copy of the current one, which is exactly what the
    // turns it does not reach would have written.
    void HoldNext(int x)
    {
        if (!nextHeld_[x]) CopyToNext(x);
    }
    void CopyToNext(int x);
    // Holds every column of the next grid that cannot simply be copied; the
    // fish that must still take their turn there are added to turns.
    void BeginScan(RowSet (&turns)[OceanSize]);
    void EndScan() { scanned_ = true; }
    void CommitScanned();
    RowSet HoldNextMerged(int x);
    void TakeNext(int x);
    void ClearCurrentColumn(int x);

    // [x][slot]: each column of the current grid lies in one of two slots,
    // the same column of the next grid in the other, and a commit swaps them.
    std::array<std::array<OceanColumn, 2>, OceanSize> buffers_{};
    std::array<std::uint8_t, OceanSize> currentSlot_{};
    // The rows of fish and sharks of each column, kept together so that the
    // step runs through them without touching the columns themselves.
    std::array<ColumnRows, OceanSize> currentRows_{};
    std::array<ColumnRows, OceanSize> nextRows_{};
    // Columns whose commit would change a cell even if no turn wrote there.
    std::array<bool, OceanSize> unsettled_{};
    // Columns of the next grid that hold cells; the others read as zero, or,
    // between a step's scan and commit, as their current column.
    std::array<bool, OceanSize> nextHeld_{};
    std::array<bool, OceanSize> nextUnsettled_{};
    std::uint32_t epoch_ = 0;  // current fish timers are stored relative to it, next ones to epoch_ + 1
    bool scanned_ = false;
};

// Whole grids as plain arrays of cells, for copies, files and tests.
void CopyCells(const OceanView& view, OceanGrid& cells);
OceanGrid ToGrid(const OceanView& view);
void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells);

}  // namespace pelik
