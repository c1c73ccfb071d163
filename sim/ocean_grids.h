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
        // The commit would change a cell even if no turn wrote there.
        bool unsettled = false;
        // The next grid's column holds cells; otherwise it reads as zero,
        // or, between a step's scan and commit, as the current column.
        bool nextHeld = false;
        bool nextUnsettled = false;
        // Fish in MustTurn(x), for the scan.
        bool mustTurn = false;
    };

    // Where column x of each grid and its rows lie now, kept beside the
    // buffers so that the step finds a column in one look.
    struct ColumnHandles {
        OceanColumn current;
        OceanColumn next;
        ColumnRows currentRows;
        ColumnRows nextRows;
    };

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
    void Zero(const OceanColumn& column, const ColumnRows& rows);
    std::uint64_t* MustTurn(int x) { return mustTurn_.data() + static_cast<std::size_t>(x) * rowWords_; }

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
    void ZeroNext(int x);
    void TakeNext(int x);
    void ClearCurrentColumn(int x);
    bool IsSettledColumn(ColumnView column, std::uint32_t fishEpoch) const;

    OceanSize size_;
    int rowWords_;            // words of one set of a column's rows
    std::size_t kindBytes_;   // bytes of one column's kinds
    std::size_t fieldWords_;  // 32-bit fields of one column: its timers, then its stomachs
    // Buffer 2x + slot is column x of one grid: each column of the current
    // grid lies in one of two slots, the same column of the next grid in
    // the other, and a commit swaps them.
    std::vector<KindByte> kinds_;
    std::vector<std::int32_t> fields_;
    std::vector<ColumnState> state_;
    std::vector<ColumnHandles> columns_;
    // The rows of fish and sharks of each column, [x][fish, sharks][word],
    // kept together so that the step runs through them without touching
    // the columns themselves.
    std::vector<std::uint64_t> currentRows_;
    std::vector<std::uint64_t> nextRows_;
    // Fish that must take their turn because of what already stood in the
    // next grid when the scan began, [x][word]; the scan adds the column's
    // other turns there, and leaves it zero.
    std::vector<std::uint64_t> mustTurn_;
    // Two sets of rows the scan works with.
    std::vector<std::uint64_t> scanRows_;
    // What a column of the next grid reads as before anything is written there.
    std::vector<KindByte> zeroKinds_;
    std::vector<std::int32_t> zeroFields_;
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
