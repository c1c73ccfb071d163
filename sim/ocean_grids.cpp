#include "sim/ocean_grids.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pelik {
namespace {

std::size_t Count(int n) { return static_cast<std::size_t>(n); }

}  // namespace

OceanGrids::OceanGrids(OceanSize size)
    : size_(RequireSides(size)),
      rowWords_(RowWords(size.height)),
      kindBytes_(KindBytes(size.height)),
      fieldWords_(2 * Count(size.height)),
      kinds_(2 * Count(size.width) * kindBytes_),
      fields_(2 * Count(size.width) * fieldWords_),
      state_(Count(size.width)),
      columns_(Count(size.width)),
      currentRows_(2 * Count(size.width) * Count(rowWords_)),
      nextRows_(currentRows_.size()),
      mustTurn_(Count(size.width) * Count(rowWords_)),
      scanRows_(2 * Count(rowWords_)),
      zeroKinds_(kindBytes_),
      zeroFields_(fieldWords_)
{
    LinkAll();
}

OceanGrids::OceanGrids(const OceanGrids& other)
    : size_(other.size_),
      rowWords_(other.rowWords_),
      kindBytes_(other.kindBytes_),
      fieldWords_(other.fieldWords_),
      kinds_(other.kinds_),
      fields_(other.fields_),
      state_(other.state_),
      columns_(other.columns_.size()),
      currentRows_(other.currentRows_),
      nextRows_(other.nextRows_),
      mustTurn_(other.mustTurn_),
      scanRows_(other.scanRows_),
      zeroKinds_(other.zeroKinds_),
      zeroFields_(other.zeroFields_),
      epoch_(other.epoch_),
      scanned_(other.scanned_)
{
    LinkAll();
}

OceanGrids& OceanGrids::operator=(const OceanGrids& other)
{
    if (this == &other) return *this;
    size_ = other.size_;
    rowWords_ = other.rowWords_;
    kindBytes_ = other.kindBytes_;
    fieldWords_ = other.fieldWords_;
    kinds_ = other.kinds_;
    fields_ = other.fields_;
    state_ = other.state_;
    columns_.resize(other.columns_.size());
    currentRows_ = other.currentRows_;
    nextRows_ = other.nextRows_;
    mustTurn_ = other.mustTurn_;
    scanRows_ = other.scanRows_;
    zeroKinds_ = other.zeroKinds_;
    zeroFields_ = other.zeroFields_;
    epoch_ = other.epoch_;
    scanned_ = other.scanned_;
    LinkAll();
    return *this;
}

OceanColumn OceanGrids::ColumnAt(std::size_t buffer)
{
    std::int32_t* fields = fields_.data() + buffer * fieldWords_;
    return OceanColumn{kinds_.data() + buffer * kindBytes_, fields, fields + size_.height};
}

void OceanGrids::Link(int x)
{
    const std::size_t current = 2 * Count(x) + state_[Count(x)].currentSlot;
    ColumnHandles& handles = columns_[Count(x)];
    handles.current = ColumnAt(current);
    handles.next = ColumnAt(current ^ 1);
    std::uint64_t* rows = currentRows_.data() + 2 * Count(x) * Count(rowWords_);
    std::uint64_t* nextRows = nextRows_.data() + 2 * Count(x) * Count(rowWords_);
    handles.currentRows = ColumnRows{rows, rows + rowWords_};
    handles.nextRows = ColumnRows{nextRows, nextRows + rowWords_};
}

void OceanGrids::LinkAll()
{
    for (int x = 0; x < size_.width; ++x) Link(x);
}

std::uint64_t OceanGrids::BytesFor(OceanSize size)
{
    const auto width = static_cast<std::uint64_t>(size.width);
    const auto height = static_cast<std::uint64_t>(size.height);
    const auto rowBytes = static_cast<std::uint64_t>(RowWords(size.height)) * sizeof(std::uint64_t);
    const std::uint64_t columnBytes = KindBytes(size.height) + 2 * height * sizeof(std::int32_t);
    // Two buffers a column and the zero column; four sets of rows a column,
    // the rows that must turn, and the scan's two.
    return (2 * width + 1) * columnBytes + (5 * width + 2) * rowBytes + width * sizeof(ColumnState) +
           sizeof(OceanGrids);
}

ColumnView OceanGrids::ZeroColumn() const
{
    return ColumnView{zeroKinds_.data(), zeroFields_.data(), zeroFields_.data() + size_.height};
}

void OceanGrids::SetCurrent(int x, int y, const Cell& cell)
{
    WriteCell(CurrentColumn(x), CurrentRows(x), size_.height, y, cell, epoch_);
    if (!IsSettledCell(cell)) state_[x].unsettled = true;
}

void OceanGrids::ClearCurrent()
{
    for (int x = 0; x < size_.width; ++x) ClearCurrentColumn(x);
}

void OceanGrids::SetNext(int x, int y, const Cell& cell)
{
    if (!state_[x].nextHeld) ZeroNext(x);
    WriteCell(NextColumn(x), NextRows(x), size_.height, y, cell, epoch_ + 1);
    if (!IsSettledCell(cell)) state_[x].nextUnsettled = true;
}

ColumnView OceanGrids::ViewedNextColumn(int x) const
{
    if (state_[x].nextHeld) return columns_[Count(x)].next;
    return scanned_ ? CurrentColumn(x) : ZeroColumn();
}

OceanView OceanGrids::CurrentView() const
{
    OceanView view(size_, epoch_);
    view.columns_.reserve(Count(size_.width));
    for (int x = 0; x < size_.width; ++x) view.columns_.push_back(CurrentColumn(x));
    return view;
}

OceanView OceanGrids::NextView() const
{
    OceanView view(size_, epoch_ + 1);
    view.columns_.reserve(Count(size_.width));
    for (int x = 0; x < size_.width; ++x) view.columns_.push_back(ViewedNextColumn(x));
    return view;
}

std::int64_t OceanGrids::CountCurrent(CellKind kind) const
{
    std::int64_t count = 0;
    const std::size_t offset = kind == Fish ? 0 : Count(rowWords_);
    for (std::size_t at = offset; at < currentRows_.size(); at += 2 * Count(rowWords_)) {
        count += CountRows(currentRows_.data() + at, rowWords_);
    }
    return count;
}

void OceanGrids::Commit()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].nextHeld) {
            TakeNext(x);
        } else {
            ClearCurrentColumn(x);
        }
    }
    ++epoch_;
    scanned_ = false;
}

// The buffer's kinds, its fields and its rows, fish and sharks.
void OceanGrids::Zero(const OceanColumn& column, const ColumnRows& rows)
{
    std::fill_n(column.kinds, kindBytes_, KindByte{});
    std::fill_n(column.breedTimers, fieldWords_, 0);
    std::fill_n(rows.fish, 2 * rowWords_, 0);
}

void OceanGrids::ClearCurrentColumn(int x)
{
    Zero(CurrentColumn(x), CurrentRows(x));
    state_[x].unsettled = false;
}

void OceanGrids::ZeroNext(int x)
{
    Zero(NextColumn(x), NextRows(x));
    state_[x].nextHeld = true;
}

void OceanGrids::CopyToNext(int x)
{
    const OceanColumn current = CurrentColumn(x);
    const OceanColumn next = NextColumn(x);
    std::copy_n(current.kinds, kindBytes_, next.kinds);
    std::copy_n(current.breedTimers, fieldWords_, next.breedTimers);
    const ColumnRows currentRows = CurrentRows(x);
    std::copy_n(currentRows.fish, 2 * rowWords_, NextRows(x).fish);
    state_[x].nextHeld = true;
}

bool OceanGrids::IsSettledColumn(ColumnView column, std::uint32_t fishEpoch) const
{
    for (int y = 0; y < size_.height; ++y) {
        if (!IsSettledCell(column.Read(y, fishEpoch))) return false;
    }
    return true;
}

// A column whose commit is not a no-op, or whose next column already holds
// cells, is built the long way before the scan: the next column as it is
// (zero unless someone wrote there), with every fish of the current column
// written over it as its turn would write it. Where a shark stands in the
// next grid, it must stay until the fish's turn, since it keeps sharks from
// eating the fish: those fish take their turn instead.
void OceanGrids::HoldNextMerged(int x)
{
    const bool held = state_[x].nextHeld;
    if (!held) ZeroNext(x);
    const ColumnView current = CurrentColumn(x);
    const OceanColumn next = NextColumn(x);
    const ColumnRows currentRows = CurrentRows(x);
    const ColumnRows nextRows = NextRows(x);
    std::uint64_t* mustTurn = MustTurn(x);
    std::uint64_t any = 0;
    for (int w = 0; w < rowWords_; ++w) {
        const std::uint64_t fish = currentRows.fish[w];
        mustTurn[w] = fish & nextRows.sharks[w];
        any |= mustTurn[w];
        for (std::uint64_t written = fish & ~mustTurn[w]; written != 0; written &= written - 1) {
            const int y = 64 * w + std::countr_zero(written);
            SetKind(next, nextRows, size_.height, y, Fish);
            next.breedTimers[y] = current.breedTimers[y];  // one generation older against epoch_ + 1
        }
    }
    state_[x].mustTurn = any != 0;
    // Fish over zeros are settled; only cells written from outside a step may not be.
    state_[x].nextUnsettled = held && !IsSettledColumn(next, epoch_ + 1);
}

void OceanGrids::BeginScan()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].unsettled || state_[x].nextHeld) HoldNextMerged(x);
    }
}

void OceanGrids::TakeNext(int x)
{
    ColumnState& state = state_[x];
    state.currentSlot ^= 1;
    ColumnHandles& handles = columns_[Count(x)];
    std::swap(handles.current, handles.next);
    const ColumnRows nextRows = NextRows(x);
    std::copy_n(nextRows.fish, 2 * rowWords_, CurrentRows(x).fish);
    state.unsettled = std::exchange(state.nextUnsettled, false);
    state.nextHeld = false;
}

// Columns nobody wrote are the same in both grids and stay where they are;
// the age epoch moving on ages every fish in them.
void OceanGrids::CommitScanned()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].nextHeld) TakeNext(x);
    }
    ++epoch_;
    scanned_ = false;
}

namespace {

void RequireSameSize(OceanSize grids, OceanSize cells)
{
    if (grids != cells) throw std::invalid_argument("a grid of cells must have the ocean's size");
}

}  // namespace

void CopyCells(const OceanView& view, OceanGrid& cells)
{
    RequireSameSize(view.Size(), cells.Size());
    for (int x = 0; x < view.Width(); ++x) {
        const auto column = cells[x];
        for (int y = 0; y < view.Height(); ++y) column[static_cast<std::size_t>(y)] = view.At(x, y);
    }
}

OceanGrid ToGrid(const OceanView& view)
{
    OceanGrid cells(view.Size());
    CopyCells(view, cells);
    return cells;
}

void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells)
{
    RequireSameSize(grids.Size(), cells.Size());
    for (int x = 0; x < grids.Width(); ++x) {
        const auto column = cells[x];
        for (int y = 0; y < grids.Height(); ++y) grids.SetCurrent(x, y, column[static_cast<std::size_t>(y)]);
    }
}

}  // namespace pelik
