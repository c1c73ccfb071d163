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
    CurrentColumn(x).Write(y, cell, epoch_);
    if (!IsSettledCell(cell)) unsettled_[x] = true;
}

void OceanGrids::ClearCurrent()
{
    for (int x = 0; x < OceanSize; ++x) {
        CurrentColumn(x) = OceanColumn{};
        unsettled_[x] = false;
    }
}

void OceanGrids::SetNext(int x, int y, const Cell& cell)
{
    if (!nextHeld_[x]) {
        NextColumn(x) = OceanColumn{};
        nextHeld_[x] = true;
    }
    NextColumn(x).Write(y, cell, epoch_ + 1);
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
        const OceanColumn& column = CurrentColumn(x);
        count += (kind == Fish ? column.fish : column.sharks).Count();
    }
    return count;
}

void OceanGrids::Commit()
{
    for (int x = 0; x < OceanSize; ++x) {
        if (nextHeld_[x]) {
            TakeNext(x);
        } else {
            CurrentColumn(x) = OceanColumn{};
            unsettled_[x] = false;
        }
    }
    ++epoch_;
    scanned_ = false;
}

void OceanGrids::HoldNext(int x)
{
    if (nextHeld_[x]) return;
    NextColumn(x) = CurrentColumn(x);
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
    if (!nextHeld_[x]) NextColumn(x) = OceanColumn{};
    nextHeld_[x] = true;
    const OceanColumn& current = CurrentColumn(x);
    OceanColumn& next = NextColumn(x);
    const RowSet mustTurn = current.fish & next.sharks;
    for (RowSet fish = current.fish & ~next.sharks; !fish.Empty();) {
        const int y = fish.TakeLowest();
        next.SetKind(y, Fish);
        next.breedTimers[y] = current.breedTimers[y];  // one generation older against epoch_ + 1
    }
    nextUnsettled_[x] = !IsSettledColumn(next, epoch_ + 1);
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

OceanGrid ToGrid(const OceanView& view)
{
    OceanGrid cells;
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) cells[x][y] = view.At(x, y);
    }
    return cells;
}

void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) grids.SetCurrent(x, y, cells[x][y]);
    }
}

}  // namespace pelik
