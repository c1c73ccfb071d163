#pragma once

// The world's two grids, the current and the next, kept the way the step
// wants them (see ocean_column.h) and read and written cell by cell through
// this interface. Every field of every cell reads back exactly as written.
//
// Three quirks of the layout stay behind this interface. A fish's
// breedTimer is kept relative to an age epoch that moves on at every
// commit, so a fish that only ages costs nothing. A step writes only the
// columns where something happens: the others are the same in both grids,
// and the commit leaves them where they are. And each column knows the rows
// where its two buffers may differ, so that making one a copy of the other
// copies those rows alone.

#include "sim/large_pages.h"
#include "sim/ocean_column.h"
#include "sim/ocean_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelik {

class GenerationScan;

// One grid, read cell by cell. Valid until the grids next change.
class OceanView {
public:
    OceanSize Size() const { return size_; }
    int Width() const { return size_.width; }
    int Height() const { return size_.height; }

    std::int32_t Kind(int x, int y) const { return columns_[static_cast<std::size_t>(x)].Kind(y); }
    Cell At(int x, int y) const { return columns_[static_cast<std::size_t>(x)].Read(y, fishEpoch_); }
    // One column's kinds, for a painter that goes down a column: Kind(y).
    ColumnView Column(int x) const { return columns_[static_cast<std::size_t>(x)]; }

private:
    friend class OceanGrids;
    OceanView(OceanSize size, std::uint32_t fishEpoch) : size_(size), fishEpoch_(fishEpoch) {}

    OceanSize size_;
    std::vector<ColumnView> columns_;
    std::uint32_t fishEpoch_ = 0;
};

class OceanGrids {
public:
    // 100 x 100, all zero.
    OceanGrids() : OceanGrids(DefaultOceanSize) {}
    // All zero; std::invalid_argument for a side out of range.
    explicit OceanGrids(OceanSize size);
    // A copy has its own handles into its own buffers.
    OceanGrids(const OceanGrids& other);
    OceanGrids& operator=(const OceanGrids& other);
    OceanGrids(OceanGrids&&) noexcept = default;
    OceanGrids& operator=(OceanGrids&&) noexcept = default;

    // What grids of that size hold, in bytes.
    static std::uint64_t BytesFor(OceanSize size);

    OceanSize Size() const { return size_; }
    int Width() const { return size_.width; }
    int Height() const { return size_.height; }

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
    std::int64_t CountCurrent(CellKind kind) const;

    // The current grid takes every cell of the next grid, and the next grid
    // is zeroed.
    void Commit();

private:
    friend class GenerationScan;

    // Per column: which of its two buffers holds the current grid, and
    // what the step and the commit must know of it.
    struct ColumnState {
        std::uint8_t currentSlot = 0;
        // The commit would change a cell even if no turn wrote there: rows
        // in its Unsettled set.
        bool unsettled = false;
        // The next grid's column holds cells; otherwise it reads as zero,
        // or, between a step's scan and commit, as the current column.
        bool nextHeld = false;
        bool nextUnsettled = false;
        // Fish in MustTurn, for the scan.
        bool mustTurn = false;
    };

    // Where column x of each grid and its rows lie now, kept beside the
    // buffers so that the step finds a column in one look.
    struct ColumnHandles {
        OceanColumn current;
        OceanColumn next;
        ColumnRows currentRows;
        ColumnRows nextRows;
        // Four sets of rows: fish that must turn, rows where the two
        // buffers may differ, and unsettled rows of the current grid and
        // of the next one.
        std::uint64_t* marks;
    };
    enum Mark { MustTurnRows, DifferRows, UnsettledRows, NextUnsettledRows, MarkSets };

    OceanColumn ColumnAt(std::size_t buffer);
    // Points column x's handles at its buffers, as its slot says.
    void Link(int x);
    void LinkAll();
    ColumnView CurrentColumn(int x) const { return columns_[static_cast<std::size_t>(x)].current; }
    OceanColumn CurrentColumn(int x) { return columns_[static_cast<std::size_t>(x)].current; }
    OceanColumn NextColumn(int x) { return columns_[static_cast<std::size_t>(x)].next; }
    ColumnView ViewedNextColumn(int x) const;
    ColumnView ZeroColumn() const;
    ColumnRows CurrentRows(int x) const { return columns_[static_cast<std::size_t>(x)].currentRows; }
    ColumnRows NextRows(int x) const { return columns_[static_cast<std::size_t>(x)].nextRows; }
    void Zero(int x, const OceanColumn& column, const ColumnRows& rows);
    std::uint64_t* Marks(int x, Mark mark) const
    {
        return columns_[static_cast<std::size_t>(x)].marks + static_cast<std::size_t>(mark) * rowWords_;
    }
    std::uint64_t* MustTurn(int x) const { return Marks(x, MustTurnRows); }
    void MarkDiffer(int x, int y) const { InsertRow(Marks(x, DifferRows), y); }
    void MarkNextUnsettled(int x, int y)
    {
        InsertRow(Marks(x, NextUnsettledRows), y);
        state_[static_cast<std::size_t>(x)].nextUnsettled = true;
    }

    // For the step: before it writes into a column of the next grid, that
    // column becomes a copy of the current one, which is exactly what the
    // turns it does not reach would have written.
    void HoldNext(int x)
    {
        if (!state_[x].nextHeld) CopyToNext(x);
    }
    void CopyToNext(int x);
    // Holds every column of the next grid that cannot simply be copied; the
    // fish that must still take their turn there go into MustTurn.
    void BeginScan();
    void EndScan() { scanned_ = true; }
    void CommitScanned();
    void HoldNextMerged(int x);
    void HoldNextSettled(int x);
    void ZeroNext(int x);
    void TakeNext(int x);
    void ClearCurrentColumn(int x);
    // A column with more than height / WholeCopyRows rows to copy is copied whole.
    static constexpr std::int64_t WholeCopyRows = 8;
    // Columns of up to two words of rows lie in the first-level cache
    // three at a time and are always copied whole; the step does not mark
    // the rows where their buffers differ.
    bool CopiesRows() const { return rowWords_ > 2; }

    OceanSize size_;
    int rowWords_;            // words of one set of a column's rows
    std::size_t kindBytes_;   // bytes of one column's kinds
    std::size_t fieldCells_;  // one column's fields: its height
    // Buffer 2x + slot is column x of one grid: each column of the current
    // grid lies in one of two slots, the same column of the next grid in
    // the other, and a commit swaps them.
    std::vector<KindByte, LargePageAllocator<KindByte>> kinds_;
    std::vector<CellFields, LargePageAllocator<CellFields>> fields_;
    std::vector<ColumnState> state_;
    std::vector<ColumnHandles> columns_;
    // The rows of fish and sharks of each column, [x][fish, sharks][word],
    // kept together so that the step runs through them without touching
    // the columns themselves.
    std::vector<std::uint64_t> currentRows_;
    std::vector<std::uint64_t> nextRows_;
    // Each column's marks (ColumnHandles), [x][mark][word]. The fish that
    // must turn are those that must take their turn because of what already
    // stood in the next grid when the scan began; the scan adds the
    // column's other turns there, and leaves it zero.
    std::vector<std::uint64_t> marks_;
    // Two sets of rows the scan works with.
    std::vector<std::uint64_t> scanRows_;
    // What a column of the next grid reads as before anything is written there.
    std::vector<KindByte> zeroKinds_;
    std::vector<CellFields> zeroFields_;
    std::uint32_t epoch_ = 0;  // current fish timers are stored relative to it, next ones to epoch_ + 1
    bool scanned_ = false;
};

// Whole grids as plain arrays of cells, for copies, files and tests. The
// grid given to CopyCells and SetCurrentGrid has the view's or the grids'
// size.
void CopyCells(const OceanView& view, OceanGrid& cells);
OceanGrid ToGrid(const OceanView& view);
void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells);

}  // namespace pelik
