#include "sim/ocean_grids.h"

#include <utility>

namespace pelik {
namespace {

const OceanColumn ZeroColumn{};

bool IsSettledColumn(const OceanColumn& column, std::uint32_t fishEpoch)
{
    for (int y = 0; y < OceanSize; ++y) {
        if (!IsSettledCell(column.Read(y, fishEpoch))) return false;
    }
    return true;
}

}  // namespace

void OceanGrids::SetCurrent(int x, int y, const Cell& cell)
{
    WriteCell(CurrentColumn(x), currentRows_[x], y, cell, epoch_);
    if (!IsSettledCell(cell)) unsettled_[x] = true;
}

void OceanGrids::ClearCurrent()
{
    for (int x = 0; x < OceanSize; ++x) {
        ClearCurrentColumn(x);
    }
}

void OceanGrids::SetNext(int x, int y, const Cell& cell)
{
    if (!nextHeld_[x]) {
        NextColumn(x) = OceanColumn{};
        nextRows_[x] = ColumnRows{};
        nextHeld_[x] = true;
    }
    WriteCell(NextColumn(x), nextRows_[x], y, cell, epoch_ + 1);
    if (!IsSettledCell(cell)) nextUnsettled_[x] = true;
}

const OceanColumn& OceanGrids::ViewedNextColumn(int x) const
{
    if (nextHeld_[x]) return buffers_[x][currentSlot_[x] ^ 1];
    return scanned_ ? CurrentColumn(x) : ZeroColumn;
}

OceanView OceanGrids::CurrentView() const
{
    OceanView view;
    for (int x = 0; x < OceanSize; ++x) view.columns_[x] = &CurrentColumn(x);
    view.fishEpoch_ = epoch_;
    return view;
}

OceanView OceanGrids::NextView() const
{
    OceanView view;
    for (int x = 0; x < OceanSize; ++x) view.columns_[x] = &ViewedNextColumn(x);
    view.fishEpoch_ = epoch_ + 1;
    return view;
}

int OceanGrids::CountCurrent(CellKind kind) const
{
    int count = 0;
    for (int x = 0; x < OceanSize; ++x) {
        count += (kind == Fish ? currentRows_[x].fish : currentRows_[x].sharks).Count();
    }
    return count;
}

void OceanGrids::Commit()
{
    for (int x = 0; x < OceanSize; ++x) {
        if (nextHeld_[x]) {
            TakeNext(x);
        } else {
            ClearCurrentColumn(x);
        }
    }
    ++epoch_;
    scanned_ = false;
}

void OceanGrids::ClearCurrentColumn(int x)
{
    CurrentColumn(x) = OceanColumn{};
    currentRows_[x] = ColumnRows{};
    unsettled_[x] = false;
}

void OceanGrids::CopyToNext(int x)
{
    NextColumn(x) = CurrentColumn(x);
    nextRows_[x] = currentRows_[x];
    nextHeld_[x] = true;
}

// A column whose commit is not a no-op, or whose next column already holds
// cells, is built the long way before the scan: the next column as it is
// (zero unless someone wrote there), with every fish of the current column
// written over it as its turn would write it. Where a shark stands in the
// next grid, it must stay until the fish's turn, since it keeps sharks from
// eating the fish: those fish take their turn instead.
RowSet OceanGrids::HoldNextMerged(int x)
{
    const bool held = nextHeld_[x];
    if (!held) {
        NextColumn(x) = OceanColumn{};
        nextRows_[x] = ColumnRows{};
        nextHeld_[x] = true;
    }
    const OceanColumn& current = CurrentColumn(x);
    OceanColumn& next = NextColumn(x);
    const RowSet fish = currentRows_[x].fish;
    const RowSet mustTurn = fish & nextRows_[x].sharks;
    for (RowSet written = fish & ~mustTurn; !written.Empty();) {
        const int y = written.TakeLowest();
        SetKind(next, nextRows_[x], y, Fish);
        next.breedTimers[y] = current.breedTimers[y];  // one generation older against epoch_ + 1
    }
    // Fish over zeros are settled; only cells written from outside a step may not be.
    nextUnsettled_[x] = held && !IsSettledColumn(next, epoch_ + 1);
    return mustTurn;
}

void OceanGrids::BeginScan(RowSet (&turns)[OceanSize])
{
    for (int x = 0; x < OceanSize; ++x) {
        if (unsettled_[x] || nextHeld_[x]) turns[x] |= HoldNextMerged(x);
    }
}

void OceanGrids::TakeNext(int x)
{
    currentSlot_[x] ^= 1;
    currentRows_[x] = nextRows_[x];
    unsettled_[x] = std::exchange(nextUnsettled_[x], false);
    nextHeld_[x] = false;
}

// Columns nobody wrote are the same in both grids and stay where they are;
// the age epoch moving on ages every fish in them.
void OceanGrids::CommitScanned()
{
    for (int x = 0; x < OceanSize; ++x) {
        if (nextHeld_[x]) TakeNext(x);
    }
    ++epoch_;
    scanned_ = false;
}

void CopyCells(const OceanView& view, OceanGrid& cells)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) cells[x][y] = view.At(x, y);
    }
}

OceanGrid ToGrid(const OceanView& view)
{
    OceanGrid cells;
    CopyCells(view, cells);
    return cells;
}

void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) grids.SetCurrent(x, y, cells[x][y]);
    }
}

}  // namespace pelik
